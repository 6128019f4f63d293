// SPDX-License-Identifier: Apache-2.0
// The GS1 application profiles' table (Profile.h). The X-dimensions and
// grades are GS1 General Specifications Release 26.0 (January 2026),
// section 5.12.3, from a second-hand transcription of tables 1 (addendum 2),
// 6, 7, 8 and 10, the rows of GS1 DataMatrix (ECC 200). The AIs: the GTIN
// (01) of the trade item everywhere; regulated healthcare also its expiry
// date (17), batch or lot (10) and serial number (21), the unique
// identifier that EU 2016/161 and the US DSCSA ask of each pack (national
// numbers, (710) to (715), are accepted beside them as ParseGs1 checks
// them, and asked of nobody); direct part marking a GTIN, or an asset's
// GIAI (8004).
#include "Profile.h"

#include <algorithm>
#include <cstdio>

#include "ByteArray.h"

namespace ecc200 {
namespace {

constexpr std::string_view kGtin[] = {"01"};
constexpr std::string_view kGiai[] = {"8004"};
constexpr std::string_view kHealthcare[] = {"01", "17", "10", "21"};

constexpr ProfileInfo kProfiles[] = {
    {Profile::RetailPos, "retail-pos", "trade items scanned at general retail POS (2D symbols)",
     "GS1 X-dimension table 1, addendum 2", 0.396, 0.495, 0.990, "1.5/12/660", kGtin},
    {Profile::Healthcare, "healthcare", "regulated healthcare non-retail consumer trade items",
     "GS1 X-dimension table 6", 0.254, 0.380, 0.990, "1.5/08/660", kHealthcare},
    {Profile::Dpm, "dpm", "direct part marking", "GS1 X-dimension table 7", 0.254, 0.300, 0.615,
     "1.5/06/660", kGtin, kGiai},
    {Profile::HealthcareDistribution, "healthcare-distribution",
     "regulated healthcare trade items scanned in general distribution", "GS1 X-dimension table 8",
     0.750, 0.750, 1.520, "1.5/20/660", kHealthcare},
    {Profile::HealthcareRetail, "healthcare-retail",
     "regulated healthcare retail consumer trade items scanned at retail POS",
     "GS1 X-dimension table 10", 0.396, 0.495, 0.990, "1.5/08/660", kHealthcare},
};

// A length in mm as the tables print it, to the micrometre: "0.990".
std::string Mm(double mm) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", mm);
  return text;
}

std::vector<std::string> Lacking(std::span<const std::string_view> needed,
                                 std::span<const std::string_view> ais) {
  std::vector<std::string> missing;
  for (const std::string_view ai : needed) {
    if (std::find(ais.begin(), ais.end(), ai) == ais.end()) missing.emplace_back(ai);
  }
  return missing;
}

}  // namespace

std::span<const ProfileInfo> Profiles() { return kProfiles; }

const ProfileInfo& ProfileInfoOf(Profile profile) {
  for (const ProfileInfo& info : kProfiles) {
    if (info.profile == profile) return info;
  }
  throw EncoderError(ErrorCode::InvalidOption,
                     "profile " + std::to_string(static_cast<int>(profile)) + ": not a profile");
}

std::optional<Profile> ParseProfile(std::string_view name) {
  if (name == "none") return Profile::None;
  for (const ProfileInfo& info : kProfiles) {
    if (name == info.name) return info.profile;
  }
  return std::nullopt;
}

const char* ProfileName(Profile profile) {
  for (const ProfileInfo& info : kProfiles) {
    if (info.profile == profile) return info.name;
  }
  return "none";
}

std::string ProfileRange(const ProfileInfo& info) {
  return Mm(info.minXdim) + " to " + Mm(info.maxXdim) + " mm (target " + Mm(info.targetXdim) +
         "), " + info.table;
}

std::vector<std::string> MissingAis(Profile profile, std::span<const std::string_view> ais) {
  const ProfileInfo& info = ProfileInfoOf(profile);
  std::vector<std::string> missing = Lacking(info.required, ais);
  if (!missing.empty() && !info.otherwise.empty()) {
    std::vector<std::string> instead = Lacking(info.otherwise, ais);
    if (instead.size() < missing.size()) missing = std::move(instead);
  }
  return missing;
}

}  // namespace ecc200
