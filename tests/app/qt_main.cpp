// SPDX-License-Identifier: Apache-2.0
// GoogleTest main for widget tests: the QApplication exists while the tests
// run (not while CTest lists them, which needs no display).
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class QtApplication : public ::testing::Environment {
 public:
  QtApplication(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}
  void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
  void TearDown() override { m_app.reset(); }

 private:
  int& m_argc;
  char** m_argv;
  std::unique_ptr<QApplication> m_app;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new QtApplication(argc, argv));
  return RUN_ALL_TESTS();
}
