#pragma once
// What an XML reader is told, written down as text, for the tests of the stream parsers.

#include <string>
#include <string_view>
#include <vector>

#include "core/io/xmlstream.h"

namespace statorium::test {

/// Writes down every event as text: "<name a=v>", "[text]", "</>". The text of elements named
/// "hidden" is not taken, and an element named "stop" finishes the reading.
class EventLog : public XmlReader {
 public:
  void start(std::string_view name, const char** attributes) override {
    log += "<" + std::string(name);
    for (const char** a = attributes; *a; a += 2) log += " " + std::string(a[0]) + "=" + a[1];
    log += ">";
    m_open.emplace_back(name);
    if (name == "stop") finish();
  }
  void end() override {
    log += "</>";
    m_open.pop_back();
  }
  void text(std::string_view run) override { log += "[" + std::string(run) + "]"; }
  bool wantsText() const override { return m_open.empty() || m_open.back() != "hidden"; }

  std::string log;

 private:
  std::vector<std::string> m_open;
};

}  // namespace statorium::test
