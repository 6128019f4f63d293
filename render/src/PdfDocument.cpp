// SPDX-License-Identifier: Apache-2.0
#include "PdfDocument.h"

#include <cstdio>
#include <utility>

#include "Deflate.h"
#include "Drawing.h"

namespace ecc200::render {
namespace {

constexpr std::size_t kKidsPerWrite = 1024;  // page references written at a time

}  // namespace

std::string PdfStream(std::string_view entries, std::string_view data) {
  std::string body = "<< /Length " + std::to_string(data.size()) + " ";
  body += entries;
  body += " >>\nstream\n";
  body += data;
  body += "\nendstream";
  return body;
}

PdfDocument::PdfDocument(Sink sink) : sink_(std::move(sink)) {
  Write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
  catalog_ = Reserve();
  tree_ = Reserve();
  resourceDict_ = Reserve();
}

int PdfDocument::Reserve() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

void PdfDocument::Write(std::string_view bytes) {
  sink_(bytes);
  offset_ += bytes.size();
}

void PdfDocument::WriteObject(int number, std::string_view body) {
  offsets_[static_cast<std::size_t>(number) - 1] = offset_;
  Write(std::to_string(number) + " 0 obj\n");
  Write(body);
  Write("\nendobj\n");
}

int PdfDocument::AddSharedObject(std::string_view body) {
  const int number = Reserve();
  WriteObject(number, body);
  return number;
}

void PdfDocument::AddResource(std::string_view category, std::string_view name, int number) {
  auto it = resources_.find(category);
  if (it == resources_.end())
    it = resources_.emplace(std::string(category), decltype(it->second){}).first;
  it->second.emplace(std::string(name), number);
}

bool PdfDocument::HasResource(std::string_view category, std::string_view name) const {
  const auto it = resources_.find(category);
  return it != resources_.end() && it->second.find(name) != it->second.end();
}

void PdfDocument::UseResource(std::string_view category, std::string_view name,
                              std::string_view body) {
  if (HasResource(category, name)) return;
  AddResource(category, name, AddSharedObject(body));
}

void PdfDocument::AddPage(double width, double height, std::string_view content) {
  const std::string data =
      ZlibCompress({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}, false);
  const int stream = AddSharedObject(PdfStream("/Filter /FlateDecode", data));
  const int page = Reserve();
  WriteObject(page, "<< /Type /Page /Parent " + std::to_string(tree_) + " 0 R /MediaBox [0 0 " +
                        Number(width) + " " + Number(height) + "] /Resources " +
                        std::to_string(resourceDict_) + " 0 R /Contents " + std::to_string(stream) +
                        " 0 R >>");
  pages_.push_back(page);
}

void PdfDocument::Finish() {
  if (finished_) return;
  finished_ = true;
  WriteObject(catalog_, "<< /Type /Catalog /Pages " + std::to_string(tree_) + " 0 R >>");
  // The page tree one flat list, written in pieces: a roll of 100,000
  // labels lists 100,000 pages.
  offsets_[static_cast<std::size_t>(tree_) - 1] = offset_;
  Write(std::to_string(tree_) + " 0 obj\n<< /Type /Pages /Count " + std::to_string(pages_.size()) +
        " /Kids [");
  std::string kids;
  for (std::size_t k = 0; k < pages_.size(); ++k) {
    kids += std::to_string(pages_[k]) + " 0 R ";
    if ((k + 1) % kKidsPerWrite == 0) {
      Write(kids);
      kids.clear();
    }
  }
  Write(kids + "] >>\nendobj\n");
  std::string dict = "<< ";
  for (const auto& [category, names] : resources_) {
    dict += '/';
    dict += category;
    dict += " << ";
    for (const auto& [name, number] : names) {
      dict += '/';
      dict += name;
      dict += ' ';
      dict += std::to_string(number);
      dict += " 0 R ";
    }
    dict += ">> ";
  }
  WriteObject(resourceDict_, dict + ">>");
  const int info = AddSharedObject("<< /Producer (ecc200) >>");

  const std::uint64_t xref = offset_;
  Write("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f\r\n");
  std::string table;
  char entry[32];
  for (std::size_t k = 0; k < offsets_.size(); ++k) {
    std::snprintf(entry, sizeof entry, "%010llu 00000 n\r\n",
                  static_cast<unsigned long long>(offsets_[k]));
    table += entry;
    if ((k + 1) % kKidsPerWrite == 0) {
      Write(table);
      table.clear();
    }
  }
  Write(table);
  Write("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
        std::to_string(catalog_) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" +
        std::to_string(xref) + "\n%%EOF\n");
}

}  // namespace ecc200::render
