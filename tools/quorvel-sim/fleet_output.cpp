/*
 * Renders a report in the chosen format and sends the whole text to a file or to standard output,
 * with the message and byte helpers this takes.
 */
#include "fleet_output.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "fleet_report.h"

namespace fs = std::filesystem;

namespace quorvel::sim_tool {
namespace {

std::string Formatted(const FleetReport& report, const std::string& format) {
  if (format == "json") return FleetReportJson(report);
  if (format == "csv") return FleetReportCsv(report);
  if (format == "html") return FleetReportHtml(report);
  // Text and markdown share one writer; any other name would also end here as plain text.
  return FleetReportText(report, format == "markdown");
}

}  // namespace

bool Deliver(const FleetReport& report, const FleetOptions& options) {
  const std::string text = Formatted(report, options.format);
  if (options.out.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0;
  }
  if (!WriteBytes(options.out, text)) return Say("cannot write " + options.out.string()), false;
  return true;
}

void Say(const std::string& message) { std::fprintf(stderr, "quorvel-sim fleet: %s\n", message.c_str()); }

// A file that cannot be opened reads as an empty string, without an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes the buffer, so a late write failure shows in the stream's state before it is
  // tested.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace quorvel::sim_tool
