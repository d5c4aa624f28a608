// The registry of a simulated machine, held in memory in the layout of a real
// 64-bit Windows: the 32-bit view of HKLM\SOFTWARE lives under
// HKLM\SOFTWARE\Wow6432Node. The program is a 32-bit process, so its default
// view is the 32-bit one; on a 32-bit machine there is only one view.
//
// Subkeys enumerate in the order they were created (a .reg file's order), so a
// test or a profile decides the enumeration order.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/registry.h"

namespace quorvel::sim {

class SimRegistry final : public Registry {
 public:
  // True on 64-bit Windows: the two views of HKLM\SOFTWARE are kept apart.
  bool is64BitWindows = true;

  uint32_t OpenKey(RegRoot root, const std::wstring& subKey, uint32_t access, RegHandle* key) override;
  uint32_t CreateKey(RegRoot root, const std::wstring& subKey, uint32_t access, RegHandle* key) override;
  uint32_t CloseKey(RegHandle key) override;
  uint32_t QueryValue(RegHandle key, const std::wstring& name, size_t maxBytes, uint32_t* type,
                      std::string* data) override;
  uint32_t SetValue(RegHandle key, const std::wstring& name, uint32_t type, const std::string& data) override;
  uint32_t DeleteValue(RegHandle key, const std::wstring& name) override;
  uint32_t DeleteKey(RegRoot root, const std::wstring& subKey, uint32_t access) override;
  uint32_t EnumSubKey(RegHandle key, uint32_t index, size_t maxChars, std::wstring* name) override;

  // Direct access by physical path (as regedit on 64-bit Windows shows it, so
  // "SOFTWARE\Wow6432Node\X" is the 32-bit view of "SOFTWARE\X"), for tests
  // and machine profiles.
  void SetString(RegRoot root, const std::wstring& path, const std::wstring& name, const std::wstring& text);
  void SetDword(RegRoot root, const std::wstring& path, const std::wstring& name, uint32_t value);
  void SetRaw(RegRoot root, const std::wstring& path, const std::wstring& name, uint32_t type, std::string data);
  void CreatePath(RegRoot root, const std::wstring& path);
  bool RemovePath(RegRoot root, const std::wstring& path);  // with its subkeys
  bool RemoveValue(RegRoot root, const std::wstring& path, const std::wstring& name);
  bool KeyExists(RegRoot root, const std::wstring& path) const;
  struct Value {
    uint32_t type = 0;
    std::string data;
  };
  std::optional<Value> GetValue(RegRoot root, const std::wstring& path, const std::wstring& name) const;
  std::optional<std::wstring> GetString(RegRoot root, const std::wstring& path, const std::wstring& name) const;
  // The value names of a key in the order they were written (empty when the
  // key does not exist), as RegEnumValue lists them.
  std::vector<std::wstring> ValueNames(RegRoot root, const std::wstring& path) const;
  // A key that opens for reading only: asking for write access is denied.
  void SetReadOnly(RegRoot root, const std::wstring& path, bool readOnly = true);

  // Loads a file exported by regedit ("Windows Registry Editor Version 5.00"):
  // keys, deletions of keys ([-...]) and values ("name"=..., @=..., "name"=-).
  // Paths are physical, as above. False with a message on a line it cannot read.
  bool ImportRegText(const std::wstring& text, std::wstring* error);

  // The path a program's open lands on in the given view (for tests).
  std::wstring PhysicalPath(RegRoot root, const std::wstring& subKey, uint32_t access) const;

 private:
  struct Node {
    Node() = default;
    // Frees the subtree one node at a time: a .reg file may name a key half a
    // million levels deep, too deep for a destructor that recurses.
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::wstring name;
    bool readOnly = false;
    std::vector<std::unique_ptr<Node>> children;  // creation order, for enumeration
    std::vector<std::pair<std::wstring, Value>> values;  // creation order
    // Names are looked up through upper-cased indexes, so that a key with a
    // hundred thousand subkeys or values still loads in linear time. A name
    // looked up is compared with them as it is given, without an upper-cased
    // copy of its own: every open of a key looks up each of its components.
    struct NoCaseHash {
      using is_transparent = void;
      size_t operator()(std::wstring_view text) const;
    };
    struct NoCaseEqual {
      using is_transparent = void;
      bool operator()(std::wstring_view a, std::wstring_view b) const;
    };
    std::unordered_map<std::wstring, Node*, NoCaseHash, NoCaseEqual> childByUpperName;
    std::unordered_map<std::wstring, size_t, NoCaseHash, NoCaseEqual> valueIndexByUpperName;
    Node* Child(std::wstring_view childName) const;
    void RemoveChild(const std::wstring& childName);
    Value* FindValue(const std::wstring& valueName);
  };
  struct OpenKeyState {
    RegRoot root;
    std::vector<std::wstring> path;  // physical components
    bool writable;
    // The key's node as found at the open, good while no key was removed
    // since (removals_ still counts removedAt): nodes are freed only by a
    // removal, so a value read through the handle need not walk the path again.
    Node* node = nullptr;
    uint64_t removedAt = 0;
  };

  // The components of a physical path, without empty ones.
  static std::vector<std::wstring> SplitRegistryPath(const std::wstring& path);
  Node& RootNode(RegRoot root);
  const Node& RootNode(RegRoot root) const;
  std::vector<std::wstring> Resolve(RegRoot root, const std::wstring& subKey, uint32_t access) const;
  // The same components as views of subKey (and of the redirection's name).
  std::vector<std::wstring_view> ResolveViews(RegRoot root, std::wstring_view subKey, uint32_t access) const;
  Node* Find(RegRoot root, const std::vector<std::wstring>& path) const;
  Node* Find(RegRoot root, const std::vector<std::wstring_view>& path) const;
  Node& Make(RegRoot root, const std::vector<std::wstring>& path);
  static Node& MakeChild(Node& parent, std::wstring_view name);  // the child, made when missing
  Node* FindOpen(RegHandle key);
  uint32_t WritableOpenNode(RegHandle key, Node*& node);
  static void StoreValue(Node& node, const std::wstring& name, Value value);
  static bool EraseValue(Node& node, const std::wstring& name);

  mutable std::recursive_mutex mutex_;
  Node localMachine_;
  Node currentUser_;
  std::map<RegHandle, OpenKeyState> open_;
  uint64_t removals_ = 0;  // keys removed so far (see OpenKeyState::node)
  RegHandle nextHandle_ = 0x100;
};

}  // namespace quorvel::sim
