// SPDX-License-Identifier: Apache-2.0
// ecc200: writes Data Matrix (ECC200) symbols as PNG, SVG, PDF, EPS, PBM or text.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Batch.h"
#include "CommandLine.h"
#include "Encoding.h"
#include "Explain.h"
#include "Input.h"
#include "Labels.h"
#include "Message.h"
#include "Output.h"
#include "PictureLimit.h"
#include "Signals.h"
#include "Text.h"
#include "ToolError.h"

namespace ecc200::cli {
namespace {

// The format of one symbol's output: as given, else text for a terminal and
// PNG for anything else. Refuses to send a binary image to a terminal.
TFormat ChooseFormat(const TOptions& o, bool terminal) {
  const TFormat format = o.format.value_or(terminal ? TFormat::Text : TFormat::PNG);
  if (terminal && (format == TFormat::PNG || format == TFormat::PBM || format == TFormat::PDF)) {
    throw ToolError(
        kExitUsage,
        "will not write a binary image to a terminal: give -o FILE or redirect the output");
  }
  return format;
}

TData ReadInput(const TOptions& o) {
  // Input past the limit is refused by its whole length, counted as it is
  // read: bytes, or the characters of text (escapes would shrink, so text
  // read with --esc is refused by what was kept).
  const bool bytes = o.binary || o.file.has_value();
  std::uint64_t counted = 0;
  const std::string input = o.text       ? *o.text
                            : o.mainData ? ReadBytes(o.file.value_or("-"), kInputLimit,
                                                     o.esc ? nullptr : &counted, !bytes)
                                         : std::string();
  if (input.size() > kInputLimit && !o.text && !o.esc) {
    try {
      CheckDataSize(static_cast<std::size_t>(counted), o.encode, o.split);
    } catch (const EncoderError& e) {
      Rethrow(e);
    }
  }
  std::optional<TGbkConverter> converter;
  if (o.gbk) converter.emplace();
  return PrepareData(input, o.mainData, o, converter ? &*converter : nullptr);
}

// NAME.png -> NAME-k.png: the k-th file of a sequence.
std::string NumberedPath(const std::string& path, std::size_t k) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::size_t at = hasExtension ? dot : path.size();
  return path.substr(0, at) + "-" + std::to_string(k) + path.substr(at);
}

int RunSingle(const TOptions& o) {
  if (o.info) {
    const TData data = ReadInput(o);
    TStyle drawing = o.style;  // the X-dimension reached in the format asked (PNG by default)
    drawing.format = LibraryFormat(o.format.value_or(TFormat::PNG));
    WriteStandardOutput(o.split ? DescribeSymbols(data.bytes, data.options, data.eciInfo, drawing)
                                : DescribeSymbol(data.bytes, data.options, data.eciInfo, drawing));
    return kExitOk;
  }
  const bool toStandardOutput = o.output == "-";
  const bool terminal = toStandardOutput && isatty(STDOUT_FILENO);
  const TFormat format = ChooseFormat(o, terminal);
  const TData data = ReadInput(o);
  const std::string& bytes = data.bytes;
  if (o.sheet) {
    WriteSheet(o, bytes, data.options);
    return kExitOk;
  }
  // One picture or listing a symbol: several only with --split.
  std::vector<std::string> outputs;
  if (o.explain || format == TFormat::Codewords) {
    const std::vector<ExplainedSymbol> explained =
        o.split ? ExplainSymbols(bytes, data.options)
                : std::vector<ExplainedSymbol>{ExplainSymbol(bytes, data.options)};
    for (const ExplainedSymbol& e : explained) {
      if (o.explain && format == TFormat::PNG) CheckExplainPictureSize(e, o.style);
    }
    for (const ExplainedSymbol& e : explained) {
      outputs.push_back(format == TFormat::Codewords ? CodewordListing(e, bytes)
                        : format == TFormat::PNG     ? ExplainPNG(e, bytes, o.style)
                                                     : ExplainSVG(e, bytes, o.style));
    }
  } else {
    std::vector<TSymbol> symbols;
    if (o.split) {
      symbols = EncodeSymbols(bytes, data.options);
    } else {
      symbols.push_back(EncodeSymbol(bytes, data.options));
    }
    for (const TSymbol& symbol : symbols) {
      outputs.push_back(Render(format, symbol, o.style, terminal && symbols.size() == 1));
    }
  }
  if (outputs.size() == 1) {
    if (toStandardOutput) {
      WriteStandardOutput(outputs.front());
    } else {
      WriteFileAtomically(o.output, outputs.front());
    }
    return kExitOk;
  }
  if (toStandardOutput) {
    const std::string ext = FormatExtension(format);
    throw ToolError(kExitUsage, "--split made " + std::to_string(outputs.size()) +
                                    " symbols: give -o NAME" + ext + " to write NAME-1" + ext +
                                    " ... NAME-" + std::to_string(outputs.size()) + ext);
  }
  std::vector<std::pair<std::string, std::string>> files;
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    files.emplace_back(NumberedPath(o.output, k + 1), std::move(outputs[k]));
  }
  WriteFilesAtomically(files);
  return kExitOk;
}

// --to-element-string, --to-digital-link: the data converted, printed on a
// line of its own. One line ending of the input is not data (a URI from
// echo or a file); a refusal is the encoder's, exit status and all.
int RunConvert(const TOptions& o) {
  std::string input = o.text ? *o.text : ReadBytes(o.file.value_or("-"), kInputLimit);
  if (input.ends_with('\n')) input.pop_back();
  if (input.ends_with('\r')) input.pop_back();
  std::string out;
  try {
    out = o.convert == TConvert::ToElementString ? DigitalLinkToElementString(input)
                                                 : ElementStringToDigitalLink(input, o.domain);
  } catch (const EncoderError& e) {
    Rethrow(e);
  }
  WriteStandardOutput(out + "\n");
  return kExitOk;
}

}  // namespace
}  // namespace ecc200::cli

int main(int argc, char** argv) {
  using namespace ecc200::cli;
  try {
    const auto options = ParseCommandLine(argc, argv);
    if (!options) return kExitOk;
    // A batch's signal stops it after the lines being written, from the
    // first moment the signals are watched.
    SetGracefulStop(options->batch.has_value());
    WatchSignals();
    if (options->convert != TConvert::None) return RunConvert(*options);
    if (options->batch) return options->sheet ? RunSheetBatch(*options) : RunBatch(*options);
    return RunSingle(*options);
  } catch (const ToolError& e) {
    PrintMessage(e.what());
    return e.status();
  } catch (const std::exception& e) {
    PrintMessage(e.what());
    return kExitData;
  }
}
