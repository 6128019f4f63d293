// SPDX-License-Identifier: Apache-2.0
// The window's one-frame goal: generating the largest symbol (144 x 144) and
// painting all of it at 2 pixels a module, from the click to the finished
// repaint, within 16 ms. Runs headless (offscreen) unless a platform is set.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include "Form1.h"
#include "StringGrid.h"

namespace {

// A window large enough to show every cell of a 144 x 144 symbol at 2
// pixels, with that text typed in.
class LargestSymbolWindow {
 public:
  LargestSymbolWindow() {
    form.resize(231 + 320, 320);
    form.Memo1->setPlainText(QString(1500, u'A'));
    form.show();
    QApplication::processEvents();
  }

  // Cells painted by one repaint of the grid; every cell must be.
  long CellsPainted() {
    long cells = 0;
    const auto counting = QObject::connect(form.g, &TStringGrid::drawCell, [&cells] { ++cells; });
    form.g->viewport()->repaint();
    QObject::disconnect(counting);
    return cells;
  }

  bool Ready(benchmark::State& state) {
    form.Button3->click();
    if (form.g->RowCount() != 144 || form.g->DefaultColWidth() != 2 ||
        CellsPainted() != 144L * 144) {
      state.SkipWithError("the 144 x 144 symbol is not fully shown at 2 pixels");
      return false;
    }
    return true;
  }

  TForm1 form;
};

void BM_GenerateAndPaint144(benchmark::State& state) {
  LargestSymbolWindow window;
  if (!window.Ready(state)) return;
  for (auto _ : state) {
    window.form.Button3->click();
    window.form.g->viewport()->repaint();
  }
}
BENCHMARK(BM_GenerateAndPaint144)->Unit(benchmark::kMillisecond);

void BM_Generate144(benchmark::State& state) {
  LargestSymbolWindow window;
  if (!window.Ready(state)) return;
  for (auto _ : state) window.form.Button3->click();
}
BENCHMARK(BM_Generate144)->Unit(benchmark::kMillisecond);

void BM_Paint144(benchmark::State& state) {
  LargestSymbolWindow window;
  if (!window.Ready(state)) return;
  for (auto _ : state) window.form.g->viewport()->repaint();
}
BENCHMARK(BM_Paint144)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
