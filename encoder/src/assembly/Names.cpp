// SPDX-License-Identifier: Apache-2.0
// The names of the options' values, which every front end takes: the
// tool's flags, the C interface, Python's and JavaScript's keywords.
#include <array>
#include <optional>
#include <string_view>

#include "Encode.h"

namespace ecc200 {
namespace {

template <typename E, std::size_t N>
struct Names {
  std::array<std::string_view, N> names;  // by the value's number

  const char* Name(E value) const {
    const auto k = static_cast<std::size_t>(value);
    return k < N ? names[k].data() : "?";
  }
  std::optional<E> Parse(std::string_view name) const {
    for (std::size_t k = 0; k < N; ++k) {
      if (names[k] == name) return static_cast<E>(k);
    }
    return std::nullopt;
  }
};

constexpr Names<Scheme, 7> kSchemeNames{
    {"auto", "ascii", "c40", "text", "x12", "edifact", "base256"}};
// As the standard writes them; Auto is no scheme of its own.
constexpr std::array<std::string_view, 7> kSchemeTitles = {"auto", "ASCII",   "C40",    "Text",
                                                           "X12",  "EDIFACT", "Base256"};
constexpr Names<Shape, 3> kShapeNames{{"square", "rectangle", "any"}};
constexpr Names<Order144, 2> kOrderNames{{"iso", "compat"}};
constexpr Names<Pads, 2> kPadsNames{{"iso", "plain"}};

}  // namespace

const char* SchemeName(Scheme scheme) { return kSchemeNames.Name(scheme); }
const char* SchemeTitle(Scheme scheme) {
  const auto k = static_cast<std::size_t>(scheme);
  return k < kSchemeTitles.size() ? kSchemeTitles[k].data() : "?";
}
const char* ShapeName(Shape shape) { return kShapeNames.Name(shape); }
const char* Order144Name(Order144 order) { return kOrderNames.Name(order); }
const char* PadsName(Pads pads) { return kPadsNames.Name(pads); }

std::optional<Scheme> ParseScheme(std::string_view name) { return kSchemeNames.Parse(name); }
std::optional<Shape> ParseShape(std::string_view name) { return kShapeNames.Parse(name); }
std::optional<Order144> ParseOrder144(std::string_view name) { return kOrderNames.Parse(name); }
std::optional<Pads> ParsePads(std::string_view name) { return kPadsNames.Parse(name); }

}  // namespace ecc200
