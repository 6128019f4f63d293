// ecc200: writes Data Matrix (ECC200) symbols as PNG, SVG, PBM or text.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "Batch.h"
#include "CommandLine.h"
#include "Encoding.h"
#include "Explain.h"
#include "Input.h"
#include "Message.h"
#include "Output.h"
#include "PictureLimit.h"
#include "Render.h"
#include "Signals.h"
#include "ToolError.h"

namespace ecc200::cli {
namespace {

// The format of one symbol's output: as given, else text for a terminal and
// PNG for anything else. Refuses to send a binary image to a terminal.
TFormat ChooseFormat(const TOptions& o, bool terminal) {
  const TFormat format = o.format.value_or(terminal ? TFormat::Text : TFormat::PNG);
  if (terminal && (format == TFormat::PNG || format == TFormat::PBM)) {
    throw ToolError(
        kExitUsage,
        "will not write a binary image to a terminal: give -o FILE or redirect the output");
  }
  return format;
}

std::string ReadInput(const TOptions& o) {
  const std::string bytes = o.text ? *o.text : ReadBytes(o.file.value_or("-"), kInputLimit);
  if (!o.gbk) return bytes;
  TGbkConverter converter;
  return EncoderBytes(bytes, &converter);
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
    const std::string bytes = ReadInput(o);
    WriteStandardOutput(o.split ? DescribeSymbols(bytes, o.encode) : DescribeSymbol(bytes, o.encode));
    return kExitOk;
  }
  const bool toStandardOutput = o.output == "-";
  const bool terminal = toStandardOutput && isatty(STDOUT_FILENO);
  const TFormat format = ChooseFormat(o, terminal);
  const std::string bytes = ReadInput(o);
  if (o.explain || format == TFormat::Codewords) {
    const ExplainedSymbol explained = ExplainSymbol(bytes, o.encode);
    if (o.explain && format == TFormat::PNG) CheckExplainPictureSize(explained, o.style);
    const std::string out = format == TFormat::Codewords ? CodewordListing(explained, bytes)
                            : format == TFormat::PNG     ? ExplainPNG(explained, bytes, o.style)
                                                         : ExplainSVG(explained, bytes, o.style);
    if (toStandardOutput) {
      WriteStandardOutput(out);
    } else {
      WriteFileAtomically(o.output, out);
    }
    return kExitOk;
  }
  std::vector<TSymbol> symbols;
  if (o.split) {
    symbols = EncodeSymbols(bytes, o.encode);
  } else {
    symbols.push_back(EncodeSymbol(bytes, o.encode));
  }
  if (symbols.size() == 1) {
    const std::string image = Render(format, symbols.front(), o.style, terminal);
    if (toStandardOutput) {
      WriteStandardOutput(image);
    } else {
      WriteFileAtomically(o.output, image);
    }
    return kExitOk;
  }
  if (toStandardOutput) {
    throw ToolError(kExitUsage, "--split made " + std::to_string(symbols.size()) +
                                    " symbols: give -o NAME.png to write NAME-1.png ... NAME-" +
                                    std::to_string(symbols.size()) + ".png");
  }
  std::vector<std::pair<std::string, std::string>> files;
  for (std::size_t k = 0; k < symbols.size(); ++k) {
    files.emplace_back(NumberedPath(o.output, k + 1), Render(format, symbols[k], o.style, false));
  }
  WriteFilesAtomically(files);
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
    return options->batch ? RunBatch(*options) : RunSingle(*options);
  } catch (const ToolError& e) {
    PrintMessage(e.what());
    return e.status();
  } catch (const std::exception& e) {
    PrintMessage(e.what());
    return kExitData;
  }
}
