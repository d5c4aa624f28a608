#include "platform/sim/sim_registry.h"

#include <algorithm>

#include "platform/system_errors.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

constexpr uint32_t kErrorKeyDeleted = 1018;
constexpr uint32_t kWriteRights = 0x0002 | 0x0004 | 0x00010000 | 0x00040000 | 0x00080000;  // set, create, delete, DAC, owner

std::wstring JoinPath(const std::vector<std::wstring>& parts) {
  std::wstring out;
  for (const auto& part : parts) out += (out.empty() ? L"" : L"\\") + part;
  return out;
}

std::string TextBytes(const std::wstring& text) { return ToUtf16LE(text) + std::string(2, '\0'); }

}  // namespace

std::vector<std::wstring> SimRegistry::SplitRegistryPath(const std::wstring& path) {
  std::vector<std::wstring> parts;
  const std::wstring_view rest(path);
  for (size_t begin = 0; begin < rest.size();) {
    size_t end = rest.find(L'\\', begin);
    if (end == std::wstring_view::npos) end = rest.size();
    if (end > begin) parts.emplace_back(rest.substr(begin, end - begin));
    begin = end + 1;
  }
  return parts;
}

namespace {

// ToUpperChar, with the ASCII letters (nearly every character of a key name) done here.
inline wchar_t UpperOf(wchar_t c) {
  if (static_cast<uint32_t>(c) < 0x80) return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
  return ToUpperChar(c);
}

}  // namespace

// Upper-casing is idempotent, so a name and its upper-cased index key hash alike.
size_t SimRegistry::Node::NoCaseHash::operator()(std::wstring_view text) const {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const wchar_t c : text) hash = (hash ^ static_cast<uint32_t>(UpperOf(c))) * 0x100000001b3ull;
  return static_cast<size_t>(hash ^ (hash >> 29));
}

bool SimRegistry::Node::NoCaseEqual::operator()(std::wstring_view a, std::wstring_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && UpperOf(a[i]) != UpperOf(b[i])) return false;
  }
  return true;
}

SimRegistry::Node::~Node() {
  std::vector<std::unique_ptr<Node>> pending = std::move(children);
  while (!pending.empty()) {
    std::unique_ptr<Node> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children) pending.push_back(std::move(child));
    node->children.clear();
  }
}

SimRegistry::Node* SimRegistry::Node::Child(std::wstring_view childName) const {
  const auto found = childByUpperName.find(childName);
  return found == childByUpperName.end() ? nullptr : found->second;
}

void SimRegistry::Node::RemoveChild(const std::wstring& childName) {
  const auto found = childByUpperName.find(std::wstring_view(childName));
  if (found == childByUpperName.end()) return;
  const Node* child = found->second;
  childByUpperName.erase(found);
  children.erase(std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; }));
}

SimRegistry::Value* SimRegistry::Node::FindValue(const std::wstring& valueName) {
  const auto found = valueIndexByUpperName.find(std::wstring_view(valueName));
  return found == valueIndexByUpperName.end() ? nullptr : &values[found->second].second;
}

void SimRegistry::StoreValue(Node& node, const std::wstring& name, Value value) {
  const auto [found, added] = node.valueIndexByUpperName.try_emplace(ToUpper(name), node.values.size());
  if (added) {
    node.values.emplace_back(name, std::move(value));
  } else {
    node.values[found->second].second = std::move(value);
  }
}

bool SimRegistry::EraseValue(Node& node, const std::wstring& name) {
  const auto found = node.valueIndexByUpperName.find(ToUpper(name));
  if (found == node.valueIndexByUpperName.end()) return false;
  const size_t index = found->second;
  node.valueIndexByUpperName.erase(found);
  node.values.erase(node.values.begin() + static_cast<std::ptrdiff_t>(index));
  for (size_t i = index; i < node.values.size(); ++i) node.valueIndexByUpperName[ToUpper(node.values[i].first)] = i;
  return true;
}

uint32_t SimRegistry::WritableOpenNode(RegHandle key, Node*& node) {
  const auto it = open_.find(key);
  if (it == open_.end()) return kErrorInvalidHandle;
  if (!it->second.writable) return kErrorAccessDenied;
  node = FindOpen(key);
  return node == nullptr ? kErrorKeyDeleted : kErrorSuccess;
}

SimRegistry::Node& SimRegistry::RootNode(RegRoot root) {
  return root == RegRoot::LocalMachine ? localMachine_ : currentUser_;
}

const SimRegistry::Node& SimRegistry::RootNode(RegRoot root) const {
  return root == RegRoot::LocalMachine ? localMachine_ : currentUser_;
}

std::vector<std::wstring> SimRegistry::Resolve(RegRoot root, const std::wstring& subKey, uint32_t access) const {
  const std::vector<std::wstring_view> views = ResolveViews(root, subKey, access);
  return std::vector<std::wstring>(views.begin(), views.end());
}

std::vector<std::wstring_view> SimRegistry::ResolveViews(RegRoot root, std::wstring_view subKey,
                                                         uint32_t access) const {
  std::vector<std::wstring_view> parts;
  for (size_t begin = 0; begin < subKey.size();) {
    size_t end = subKey.find(L'\\', begin);
    if (end == std::wstring_view::npos) end = subKey.size();
    if (end > begin) parts.push_back(subKey.substr(begin, end - begin));
    begin = end + 1;
  }
  const bool wants64 = (access & kKeyWow64_64Key) != 0 && (access & kKeyWow64_32Key) == 0;
  const bool redirected = is64BitWindows && !wants64 && root == RegRoot::LocalMachine && !parts.empty() &&
                          EqualsNoCase(parts[0], L"SOFTWARE") &&
                          !(parts.size() > 1 && EqualsNoCase(parts[1], L"Wow6432Node"));
  if (redirected) parts.insert(parts.begin() + 1, std::wstring_view(L"Wow6432Node"));
  return parts;
}

std::wstring SimRegistry::PhysicalPath(RegRoot root, const std::wstring& subKey, uint32_t access) const {
  return JoinPath(Resolve(root, subKey, access));
}

SimRegistry::Node* SimRegistry::Find(RegRoot root, const std::vector<std::wstring>& path) const {
  const Node* node = &RootNode(root);
  for (const auto& part : path) {
    node = node->Child(part);
    if (node == nullptr) return nullptr;
  }
  return const_cast<Node*>(node);
}

SimRegistry::Node* SimRegistry::Find(RegRoot root, const std::vector<std::wstring_view>& path) const {
  const Node* node = &RootNode(root);
  for (const std::wstring_view part : path) {
    node = node->Child(part);
    if (node == nullptr) return nullptr;
  }
  return const_cast<Node*>(node);
}

SimRegistry::Node& SimRegistry::MakeChild(Node& parent, std::wstring_view name) {
  // One upper-cased copy of the name serves the lookup and the index.
  std::wstring upper = ToUpper(name);
  const auto found = parent.childByUpperName.find(upper);
  if (found != parent.childByUpperName.end()) return *found->second;
  Node& child = *parent.children.emplace_back(std::make_unique<Node>());
  child.name = name;
  parent.childByUpperName.emplace(std::move(upper), &child);
  return child;
}

SimRegistry::Node& SimRegistry::Make(RegRoot root, const std::vector<std::wstring>& path) {
  Node* node = &RootNode(root);
  for (const auto& part : path) node = &MakeChild(*node, part);
  return *node;
}

SimRegistry::Node* SimRegistry::FindOpen(RegHandle key) {
  const auto it = open_.find(key);
  if (it == open_.end()) return nullptr;
  OpenKeyState& state = it->second;
  if (state.node == nullptr || state.removedAt != removals_) {
    state.node = Find(state.root, state.path);
    state.removedAt = removals_;
  }
  return state.node;
}

uint32_t SimRegistry::OpenKey(RegRoot root, const std::wstring& subKey, uint32_t access, RegHandle* key) {
  std::lock_guard lock(mutex_);
  // Looked up through views of the name: a key that is not there (the first
  // look of many a check on a 64-bit machine) costs no copy of its parts.
  const std::vector<std::wstring_view> parts = ResolveViews(root, subKey, access);
  Node* node = Find(root, parts);
  if (node == nullptr) return kErrorFileNotFound;
  const bool writable = (access & kWriteRights) != 0;
  if (writable && node->readOnly) return kErrorAccessDenied;
  *key = nextHandle_++;
  open_[*key] = OpenKeyState{root, std::vector<std::wstring>(parts.begin(), parts.end()), writable, node, removals_};
  return kErrorSuccess;
}

uint32_t SimRegistry::CreateKey(RegRoot root, const std::wstring& subKey, uint32_t access, RegHandle* key) {
  std::lock_guard lock(mutex_);
  const auto path = Resolve(root, subKey, access);
  if (const Node* existing = Find(root, path); existing != nullptr && existing->readOnly) return kErrorAccessDenied;
  Make(root, path);
  *key = nextHandle_++;
  open_[*key] = OpenKeyState{root, path, (access & kWriteRights) != 0};
  return kErrorSuccess;
}

uint32_t SimRegistry::CloseKey(RegHandle key) {
  std::lock_guard lock(mutex_);
  return open_.erase(key) ? kErrorSuccess : kErrorInvalidHandle;
}

uint32_t SimRegistry::QueryValue(RegHandle key, const std::wstring& name, size_t maxBytes, uint32_t* type,
                                 std::string* data) {
  std::lock_guard lock(mutex_);
  if (!open_.count(key)) return kErrorInvalidHandle;
  Node* node = FindOpen(key);
  if (node == nullptr) return kErrorKeyDeleted;
  const Value* value = node->FindValue(name);
  if (value == nullptr) return kErrorFileNotFound;
  if (type != nullptr) *type = value->type;
  if (value->data.size() > maxBytes) {
    if (data != nullptr) data->clear();
    return kErrorMoreData;
  }
  if (data != nullptr) *data = value->data;
  return kErrorSuccess;
}

uint32_t SimRegistry::SetValue(RegHandle key, const std::wstring& name, uint32_t type, const std::string& data) {
  std::lock_guard lock(mutex_);
  Node* node = nullptr;
  if (const uint32_t rc = WritableOpenNode(key, node); rc != kErrorSuccess) return rc;
  StoreValue(*node, name, Value{type, data});
  return kErrorSuccess;
}

uint32_t SimRegistry::DeleteValue(RegHandle key, const std::wstring& name) {
  std::lock_guard lock(mutex_);
  Node* node = nullptr;
  if (const uint32_t rc = WritableOpenNode(key, node); rc != kErrorSuccess) return rc;
  return EraseValue(*node, name) ? kErrorSuccess : kErrorFileNotFound;
}

uint32_t SimRegistry::DeleteKey(RegRoot root, const std::wstring& subKey, uint32_t access) {
  std::lock_guard lock(mutex_);
  auto path = Resolve(root, subKey, access);
  if (path.empty()) return kErrorAccessDenied;
  Node* node = Find(root, path);
  if (node == nullptr) return kErrorFileNotFound;
  if (!node->children.empty()) return kErrorAccessDenied;  // as RegDeleteKeyEx refuses a key with subkeys
  if (node->readOnly) return kErrorAccessDenied;
  const std::wstring leaf = path.back();
  path.pop_back();
  Find(root, path)->RemoveChild(leaf);
  ++removals_;
  return kErrorSuccess;
}

uint32_t SimRegistry::EnumSubKey(RegHandle key, uint32_t index, size_t maxChars, std::wstring* name) {
  std::lock_guard lock(mutex_);
  if (!open_.count(key)) return kErrorInvalidHandle;
  const Node* node = FindOpen(key);
  if (node == nullptr) return kErrorKeyDeleted;
  if (index >= node->children.size()) return kErrorNoMoreItems;
  const std::wstring& child = node->children[index]->name;
  if (child.size() + 1 > maxChars) return kErrorMoreData;
  *name = child;
  return kErrorSuccess;
}

void SimRegistry::SetRaw(RegRoot root, const std::wstring& path, const std::wstring& name, uint32_t type,
                         std::string data) {
  std::lock_guard lock(mutex_);
  StoreValue(Make(root, SplitRegistryPath(path)), name, Value{type, std::move(data)});
}

void SimRegistry::SetString(RegRoot root, const std::wstring& path, const std::wstring& name, const std::wstring& text) {
  SetRaw(root, path, name, kRegSz, TextBytes(text));
}

void SimRegistry::SetDword(RegRoot root, const std::wstring& path, const std::wstring& name, uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  SetRaw(root, path, name, kRegDword, bytes);
}

void SimRegistry::CreatePath(RegRoot root, const std::wstring& path) {
  std::lock_guard lock(mutex_);
  Make(root, SplitRegistryPath(path));
}

bool SimRegistry::RemovePath(RegRoot root, const std::wstring& path) {
  std::lock_guard lock(mutex_);
  auto parts = SplitRegistryPath(path);
  if (parts.empty() || Find(root, parts) == nullptr) return false;
  const std::wstring leaf = parts.back();
  parts.pop_back();
  Find(root, parts)->RemoveChild(leaf);
  ++removals_;
  return true;
}

bool SimRegistry::RemoveValue(RegRoot root, const std::wstring& path, const std::wstring& name) {
  std::lock_guard lock(mutex_);
  Node* node = Find(root, SplitRegistryPath(path));
  return node != nullptr && EraseValue(*node, name);
}

std::vector<std::wstring> SimRegistry::ValueNames(RegRoot root, const std::wstring& path) const {
  std::lock_guard lock(mutex_);
  std::vector<std::wstring> names;
  if (const Node* node = Find(root, SplitRegistryPath(path))) {
    for (const auto& value : node->values) names.push_back(value.first);
  }
  return names;
}

bool SimRegistry::KeyExists(RegRoot root, const std::wstring& path) const {
  std::lock_guard lock(mutex_);
  return Find(root, SplitRegistryPath(path)) != nullptr;
}

std::optional<SimRegistry::Value> SimRegistry::GetValue(RegRoot root, const std::wstring& path,
                                                        const std::wstring& name) const {
  std::lock_guard lock(mutex_);
  Node* node = Find(root, SplitRegistryPath(path));
  if (node == nullptr) return std::nullopt;
  const Value* value = node->FindValue(name);
  if (value == nullptr) return std::nullopt;
  return *value;
}

std::optional<std::wstring> SimRegistry::GetString(RegRoot root, const std::wstring& path,
                                                   const std::wstring& name) const {
  const auto value = GetValue(root, path, name);
  if (!value || (value->type != kRegSz && value->type != kRegExpandSz)) return std::nullopt;
  std::wstring text = FromUtf16LE(value->data);
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

void SimRegistry::SetReadOnly(RegRoot root, const std::wstring& path, bool readOnly) {
  std::lock_guard lock(mutex_);
  Make(root, SplitRegistryPath(path)).readOnly = readOnly;
}

}  // namespace quorvel::sim
