// SPDX-License-Identifier: Apache-2.0
// The tool's help: the text after the options, and how each option's line
// is written.
#pragma once

#include <CLI/Formatter.hpp>
#include <memory>
#include <string>

namespace ecc200::cli {

// The sections after the list of options: formats, printing, text,
// encodation, application features, batch, numbers, exit statuses, examples.
extern const char* const kHelpFooter;

// Help lines that show an option's value name and nothing of its checks,
// defaults or exclusions (the descriptions say what matters).
std::shared_ptr<CLI::Formatter> HelpFormatter();

// --profile list: a line a GS1 application profile, its name, X-dimensions,
// minimum grade, the AIs it needs and its title.
std::string ProfileListing();

}  // namespace ecc200::cli
