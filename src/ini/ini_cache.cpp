#include "ini/ini_cache.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/platform.h"
#include "platform/platform_generation.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

struct CachedFile {
  FileStamp stamp;
  std::shared_ptr<const IniDocument> document;
};

std::mutex g_mutex;
uint64_t g_generation = 0;
std::unordered_map<std::wstring, CachedFile> g_files;  // by upper-cased path
std::atomic<size_t> g_parseCount{0};

}  // namespace

std::shared_ptr<const IniDocument> LoadIniFile(const std::wstring& path) {
  Files& files = *Sys().files;
  const std::wstring key = ToUpper(path);
  std::lock_guard lock(g_mutex);
  if (g_generation != PlatformGeneration()) {
    g_files.clear();
    g_generation = PlatformGeneration();
  }
  const auto stamp = files.Stamp(path);
  if (!stamp) {
    g_files.erase(key);
    return nullptr;
  }
  const auto cached = g_files.find(key);
  if (cached != g_files.end() && cached->second.stamp == *stamp) return cached->second.document;

  std::shared_ptr<const IniDocument> document;
  {
    // The bytes go as soon as they are decoded; the document keeps its own text.
    std::string bytes;
    if (!files.ReadAll(path, bytes)) return nullptr;
    document = std::make_shared<const IniDocument>(IniDocument::ParseBytes(std::move(bytes)));
  }
  ++g_parseCount;
  g_files[key] = CachedFile{*stamp, document};
  return document;
}

size_t IniParseCount() { return g_parseCount.load(); }

}  // namespace quorvel
