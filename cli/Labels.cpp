// SPDX-License-Identifier: Apache-2.0
#include "Labels.h"

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "Encoding.h"
#include "Input.h"
#include "LineReader.h"
#include "Message.h"
#include "Output.h"
#include "Signals.h"
#include "Text.h"
#include "ToolError.h"

namespace ecc200::cli {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Where the PDF goes: a file written whole or not at all, or standard output.
class TSheetOutput {
 public:
  explicit TSheetOutput(const std::string& path) {
    if (path != "-") file_.emplace(path);
  }
  void Write(std::string_view bytes) {
    if (file_) {
      file_->Write(bytes);
    } else {
      WriteStandardOutput(bytes);
    }
  }
  void Commit() {
    if (file_) file_->Commit();
  }

 private:
  std::optional<TStreamedFile> file_;
};

// The sheet would replace the batch's own input, read to its end by then.
void RefuseToReplaceInput(const TLineReader& reader, const std::string& path) {
  struct stat status {};
  if (!reader.Id() || path == "-" || stat(path.c_str(), &status) != 0) return;
  if (TFileId{static_cast<std::uint64_t>(status.st_dev),
              static_cast<std::uint64_t>(status.st_ino)} == *reader.Id()) {
    throw ToolError(kExitFile, "cannot write '" + path + "': it is the batch's input");
  }
}

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void WriteSheet(const TOptions& o, std::string_view bytes, const EncodeOptions& encode) {
  const Symbol symbol = EncodeLibrarySymbol(bytes, encode);
  std::string pdf;
  try {
    SheetWriter writer(o.style, *o.sheet, [&](std::string_view b) { pdf += b; });
    writer.Add(symbol, Bytes(bytes));
    writer.Finish();
  } catch (const EncoderError& e) {
    Rethrow(e);
  }
  if (o.output == "-") {
    WriteStandardOutput(pdf);
  } else {
    WriteFileAtomically(o.output, pdf);
  }
}

int RunSheetBatch(const TOptions& o) {
  TLineReader reader(*o.batch);
  RefuseToReplaceInput(reader, o.output);
  TSheetOutput output(o.output);
  std::optional<TGbkConverter> converter;
  if (o.gbk) converter.emplace();
  SheetWriter writer(o.style, *o.sheet, [&](std::string_view b) { output.Write(b); });
  std::size_t refused = 0, lines = 0;
  TWindow window;
  try {
    for (reader.ReadWindow(window); window.Size() > 0; reader.ReadWindow(window)) {
      for (std::size_t i = 0; i < window.Size(); ++i) {
        if (StopSignal() != 0) throw TInterrupted();
        ++lines;
        try {
          const TData data =
              PrepareData(window.Line(i), true, o, converter ? &*converter : nullptr);
          const Symbol symbol = EncodeLibrarySymbol(data.bytes, data.options);
          writer.Add(symbol, Bytes(data.bytes));
        } catch (const ToolError& e) {
          if (e.status() == kExitFile) throw;
          PrintMessage("line " + std::to_string(window.LineNo(i)) + ": " + e.what());
          ++refused;
        } catch (const EncoderError& e) {  // a symbol larger than its label
          if (e.code() != ErrorCode::InvalidOption) throw;
          PrintMessage("line " + std::to_string(window.LineNo(i)) + ": " + e.what());
          ++refused;
        }
      }
    }
    writer.Finish();
    output.Commit();
  } catch (const TInterrupted&) {
    const int signal = StopSignal();
    PrintMessage(std::string("interrupted by ") + SignalName(signal) + " after " +
                 Plural(lines, "line", "lines") + "; nothing written to " + o.output);
    return 128 + signal;
  } catch (const ToolError& e) {
    PrintMessage(std::string(e.what()) + "; nothing written to " + o.output);
    return e.status();
  }
  PrintMessage(Plural(writer.Labels(), "label", "labels") + " on " +
               Plural(writer.Pages(), "page", "pages") + " written to " + o.output + ", " +
               Plural(refused, "line", "lines") + " refused");
  return refused > 0 ? kExitData : kExitOk;
}

}  // namespace ecc200::cli
