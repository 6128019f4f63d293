// SPDX-License-Identifier: Apache-2.0
// GS1 application profiles: the applications of GS1's X-dimension
// tables for GS1 DataMatrix (GS1 General Specifications, section 5.12.3),
// one row each, with the X-dimensions the table allows, its minimum print
// quality and the Application Identifiers the application's data carry.
//
//   EncodeOptions e{.gs1 = true, .profile = ecc200::Profile::Healthcare};
//   ecc200::Symbol s = ecc200::Encode("(01)09521234543213(17)281231(10)A1(21)S1", e);
//   std::string pdf = ecc200::Render(s, {.format = ecc200::Format::PDF,
//                                        .profile = ecc200::Profile::Healthcare});
//
// One option, two readers: the encoder checks the data (EncodeOptions::
// profile: GS1 data only, the required AIs present) and the renderer the
// size (RenderOptions::profile: the X-dimension within the table's range,
// its target when none is given, whole dots kept inside the range). The
// front ends (the tool's --profile, Python's and JavaScript's profile) set
// both; the C interface sets each handle by name ("profile").
//
// The figures: GS1 General Specifications Release 26.0 (January 2026),
// section 5.12.3, tables 1 (addendum 2), 6, 7, 8 and 10, as transcribed
// second-hand (GS1's own PDF was not at hand to check them against);
// docs/printing.md lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Export.h"

namespace ecc200 {

enum class Profile : std::uint8_t {
  None,                    // no application: nothing checked
  RetailPos,               // retail-pos: table 1, addendum 2 (2D symbols at retail POS)
  Healthcare,              // healthcare: table 6, regulated healthcare non-retail
  Dpm,                     // dpm: table 7, direct part marking
  HealthcareDistribution,  // healthcare-distribution: table 8, with general distribution
  HealthcareRetail,        // healthcare-retail: table 10, regulated healthcare retail (POS)
};

// One row of the table.
struct ProfileInfo {
  Profile profile = Profile::None;
  const char* name = "";   // "healthcare": as SetOption and the front ends take it
  const char* title = "";  // "regulated healthcare non-retail consumer trade items"
  const char* table = "";  // "GS1 X-dimension table 6"
  double minXdim = 0, targetXdim = 0, maxXdim = 0;  // mm
  const char* grade = "";  // the minimum print quality, ISO/IEC 15415: "1.5/08/660"
  // The AIs the data must carry, each as its digits ("01"): all of
  // `required`, or else all of `otherwise` when it is not empty (direct
  // part marking identifies a trade item, or an asset by its GIAI).
  std::span<const std::string_view> required{};
  std::span<const std::string_view> otherwise{};
};

// Every profile, in the order of Profile (None left out).
ECC200_API std::span<const ProfileInfo> Profiles();
// The row of a profile; Profile::None, or a value that names none, has
// none: EncoderError(InvalidOption).
ECC200_API const ProfileInfo& ProfileInfoOf(Profile profile);
// "retail-pos" -> Profile::RetailPos ("none" is Profile::None); nothing for
// a name that is no profile's.
ECC200_API std::optional<Profile> ParseProfile(std::string_view name);
// "retail-pos", ... ; "none" for Profile::None.
ECC200_API const char* ProfileName(Profile profile);
// "0.254 to 0.990 mm (target 0.380), GS1 X-dimension table 6": the
// range as messages and listings give it.
ECC200_API std::string ProfileRange(const ProfileInfo& info);

// The AIs (digits) that data with these AIs lack for the profile: empty
// when they carry all it needs. With an `otherwise` set, the AIs of
// whichever set lacks fewer (the first on a tie).
ECC200_API std::vector<std::string> MissingAis(Profile profile,
                                               std::span<const std::string_view> ais);

}  // namespace ecc200
