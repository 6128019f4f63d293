// ecc200: writes Data Matrix (ECC200) symbols as PNG, SVG, PBM or text.
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "Batch.h"
#include "CommandLine.h"
#include "Encoding.h"
#include "Input.h"
#include "Output.h"
#include "Render.h"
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

int RunSingle(const TOptions& o) {
  if (o.info) {
    WriteStandardOutput(DescribeSymbol(ReadInput(o), EncoderOptions(o.scheme, o.sizeChoice, o.rect)));
    return kExitOk;
  }
  const bool toStandardOutput = o.output == "-";
  const bool terminal = toStandardOutput && isatty(STDOUT_FILENO);
  const TFormat format = ChooseFormat(o, terminal);
  const TSymbol symbol = EncodeSymbol(ReadInput(o), EncoderOptions(o.scheme, o.sizeChoice, o.rect));
  const std::string image = Render(format, symbol, o.style, terminal);
  if (toStandardOutput) {
    WriteStandardOutput(image);
  } else {
    WriteFileAtomically(o.output, image);
  }
  return kExitOk;
}

}  // namespace
}  // namespace ecc200::cli

int main(int argc, char** argv) {
  using namespace ecc200::cli;
  try {
    const auto options = ParseCommandLine(argc, argv);
    if (!options) return kExitOk;
    return options->batch ? RunBatch(*options) : RunSingle(*options);
  } catch (const ToolError& e) {
    std::fprintf(stderr, "ecc200: %s\n", e.what());
    return e.status();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ecc200: %s\n", e.what());
    return kExitData;
  }
}
