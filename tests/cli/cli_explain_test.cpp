// SPDX-License-Identifier: Apache-2.0
// --explain and --format codewords: the picture's SVG parses, names every
// codeword once with its eight modules, and agrees with the library's
// explanation; the listing has a line a codeword.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ToolRunner.h"

namespace ecc200::test {
namespace {

std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

std::string Name(xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

std::vector<xmlNode*> Children(xmlNode* parent, const std::string& name) {
  std::vector<xmlNode*> found;
  for (xmlNode* n = parent->children; n != nullptr; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && Name(n) == name) found.push_back(n);
  }
  return found;
}

std::string Content(xmlNode* node) {
  xmlChar* text = xmlNodeGetContent(node);
  std::string content = reinterpret_cast<const char*>(text);
  xmlFree(text);
  return content;
}

struct Case {
  std::vector<std::string> args;
  std::string text;
};

TEST(Explain, SvgNamesEveryCodewordOnceWithItsEightModules) {
  const Case cases[] = {
      {{}, "He12ABCDEFGHIJKL"},                         // ASCII, a digit pair, C40
      {{"--size", "12x12"}, "A"},                       // pads, and the corner fill
      {{"--size", "26x40"}, "DMRE"},                    // the rows that wrap
      {{"--size", "144x144"}, "ten blocks of checks"},  // two block groups
      {{"--gs1"}, "(01)09521234543213(10)AB(21)CD"},    // FNC1
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--explain"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(c.text);
    const TRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    xmlDoc* doc = xmlReadMemory(run.out.data(), static_cast<int>(run.out.size()), "explain.svg",
                                nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr) << c.text;
    xmlNode* root = xmlDocGetRootElement(doc);
    EXPECT_EQ(Attribute(root, "viewBox").rfind("0 0 ", 0), 0u);

    // The listing of the same symbol: one line a codeword.
    std::vector<std::string> listArgs = {"--format", "codewords"};
    listArgs.insert(listArgs.end(), c.args.begin(), c.args.end());
    listArgs.push_back(c.text);
    const TRun listing = RunTool(listArgs);
    ASSERT_EQ(listing.status, 0) << listing.err;
    std::vector<std::string> lines;
    std::istringstream in(listing.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::map<int, int> seen;
    int fixed = 0;
    for (xmlNode* g : Children(root, "g")) {
      const std::string number = Attribute(g, "data-codeword");
      const std::string role = Attribute(g, "data-role");
      if (number.empty()) {
        if (role == "finder" || role == "clock" || role == "corner-fill") ++fixed;
        continue;
      }
      const int k = std::stoi(number);
      ++seen[k];
      EXPECT_EQ(Children(g, "rect").size(), 8u) << "codeword " << k;
      for (xmlNode* rect : Children(g, "rect")) {
        EXPECT_EQ(Attribute(rect, "width"), "1");
        EXPECT_EQ(Attribute(rect, "height"), "1");
      }
      const std::vector<xmlNode*> titles = Children(g, "title");
      ASSERT_EQ(titles.size(), 1u);
      // "data 3: 142, digits 12" beside the listing's "   3 142 data  digits 12".
      const std::string title = Content(titles[0]);
      EXPECT_EQ(title.rfind(role + " ", 0), 0u) << title;
      ASSERT_LE(static_cast<std::size_t>(k), lines.size());
      std::istringstream fields(lines[k - 1]);
      std::string index, value, listedRole;
      fields >> index >> value >> listedRole;
      EXPECT_EQ(listedRole, role) << lines[k - 1];
      EXPECT_NE(title.find(": " + value + ", "), std::string::npos)
          << title << " / " << lines[k - 1];
      EXPECT_EQ(title.substr(title.find(", ") + 2), lines[k - 1].substr(15)) << title;
    }
    EXPECT_EQ(seen.size(), lines.size()) << c.text;
    for (const auto& [k, count] : seen) EXPECT_EQ(count, 1) << k;
    EXPECT_GE(fixed, 2);
    xmlFreeDoc(doc);
  }
}

TEST(Explain, ListingSaysWhatEachCodewordIs) {
  const TRun run = RunTool({"--format", "codewords", "He12ABC"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "   1  73 data  ASCII 'H'");
  EXPECT_NE(run.out.find("   3 142 data  digits 12\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" check check, block 1\n"), std::string::npos) << run.out;
}

TEST(Explain, PngByTheExtensionAndOnlyPicturesOtherwise) {
  const TTempDir dir;
  TRun run = RunTool({"--explain", "-o", dir / "picture.png", "Hello"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(dir.path() / "picture.png").substr(1, 3), "PNG");
  run = RunTool({"--explain", "-o", dir / "picture.svg", "Hello"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(dir.path() / "picture.svg").rfind("<?xml", 0), 0u);
  run = RunTool({"--explain", "--format", "pbm", "-o", dir / "x.pbm", "Hello"});
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.pbm"));
}

}  // namespace
}  // namespace ecc200::test
