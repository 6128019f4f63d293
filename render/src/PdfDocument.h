// SPDX-License-Identifier: Apache-2.0
// A PDF document written as it goes: each object to the sink as soon as it
// is complete, only its offset kept for the cross-reference table, so that
// a document of any number of pages takes the memory of one page. The
// catalog, the page tree and one /Resources dictionary shared by every
// page are written at the end, when all that they list is known.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200::render {

class PdfDocument {
 public:
  using Sink = std::function<void(std::string_view)>;

  // Writes the header to sink at once.
  explicit PdfDocument(Sink sink);

  // A document-level object written once, now, for pages to refer to:
  // its object number. body is the object's text, a stream with its
  // dictionary included.
  int AddSharedObject(std::string_view body);
  // Lists object `number` under /Resources << /category << /name number 0 R >> >>,
  // the dictionary that every page refers to (category Font, XObject,
  // ExtGState, ...). A name already listed in category keeps its object.
  void AddResource(std::string_view category, std::string_view name, int number);
  // Whether category lists name.
  bool HasResource(std::string_view category, std::string_view name) const;
  // A resource made on first use: when category has no name yet, body is
  // written as a shared object and listed under name.
  void UseResource(std::string_view category, std::string_view name, std::string_view body);

  // A page of width x height points, its content stream (operators as
  // text, compressed here) referring to the shared resources.
  void AddPage(double width, double height, std::string_view content);

  std::size_t Pages() const { return pages_.size(); }

  // The catalog, the page tree, the resources, the document information,
  // the cross-reference table and the trailer. Nothing may be added after.
  void Finish();

 private:
  int Reserve();
  void Write(std::string_view bytes);
  void WriteObject(int number, std::string_view body);

  Sink sink_;
  std::uint64_t offset_ = 0;
  std::vector<std::uint64_t> offsets_;  // of object k + 1; 0 until written
  std::vector<int> pages_;              // the page objects, in order
  std::map<std::string, std::map<std::string, int, std::less<>>, std::less<>> resources_;
  int catalog_, tree_, resourceDict_;
  bool finished_ = false;
};

// Wraps a stream's data as the body of a stream object, its dictionary
// entries (without << >>) given.
std::string PdfStream(std::string_view entries, std::string_view data);

}  // namespace ecc200::render
