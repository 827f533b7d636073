// tests/platform/registry_test.cpp: the registry rules the plug-in relies on. The same tests run
// against Windows' registry (Wine's) and the in-process stand-in, under a private key that each
// test removes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/registry_keys.h"
#include "platform/unique.h"
#include "platform/wide_string.h"

namespace pixelfold::test {
namespace {

// Stops at the first key it cannot delete, rather than listing it again and again.
bool DeleteTree(HKEY parent, const WideString& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        return false;
    }
    // Each pass asks for index 0, because deleting a child moves the next one to the front. The
    // loop ends when enumeration fails, which includes ERROR_NO_MORE_ITEMS, or when a child's own
    // tree cannot be removed.
    for (;;) {
        // 256 characters hold the longest key name, 255 characters, plus its terminator.
        WCHAR child[256];
        // The length is in-out: the call overwrites it with the name's length, so it is reset
        // before every pass.
        DWORD length = 256;
        if (RegEnumKeyExW(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS ||
            !DeleteTree(key, child)) {
            break;
        }
    }
    // The parent's entry is deleted even if a child remained. Plain deletion refuses a key with
    // subkeys, so in that case this returns false.
    RegCloseKey(key);
    return RegDeleteKeyW(parent, name.c_str()) == ERROR_SUCCESS;
}

class RegistryTest : public testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        // The random suffix keeps runs from sharing a key. The key sits three levels below
        // HKEY_CURRENT_USER: Software, PixelfoldTests and the run's own key.
        const std::string name = "Software\\PixelfoldTests\\run" + std::to_string(random());
        // Each char is widened on its own, which is enough here because the name holds only ASCII
        // letters, digits and backslashes.
        path_ = WideString(name.begin(), name.end());
        // If creation fails, the assertion stops the test before its body runs with a null root_.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr,
                                                 REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                                 &root_, nullptr));
    }
    void TearDown() override {
        // root_ is closed first. The run's tree is deleted next, then the common PixelfoldTests
        // key together with every key still under it.
        RegCloseKey(root_);
        DeleteTree(HKEY_CURRENT_USER, path_);
        DeleteTree(HKEY_CURRENT_USER, WTEXT("Software\\PixelfoldTests"));
    }

    // The path is relative to the run's key, and disposition may be null when the caller does not
    // need it.
    LONG Create(const WCHAR* path, HKEY* key, DWORD* disposition = nullptr) {
        return RegCreateKeyExW(root_, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                               nullptr, key, disposition);
    }

    // This is relative to HKEY_CURRENT_USER and is kept so TearDown can delete the tree.
    WideString path_;
    // SetUp opens this handle and TearDown closes it.
    HKEY root_ = nullptr;
};

TEST_F(RegistryTest, KeysAreFoundWithoutRegardToCase) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // The first create makes all three levels, so the last one reports REG_CREATED_NEW_KEY.
    ASSERT_EQ(ERROR_SUCCESS, Create(WTEXT("CLSID\\{Abc}\\InprocServer32"), &key, &disposition));
    EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
    RegCloseKey(key);
    // The disposition describes the last key of the path, "{ABC}", which already exists as
    // "{Abc}".
    ASSERT_EQ(ERROR_SUCCESS, Create(WTEXT("clsid\\{ABC}"), &key, &disposition));
    EXPECT_EQ(REG_OPENED_EXISTING_KEY, disposition);
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExW(root_, WTEXT("CLSID\\{abc}\\INPROCSERVER32"), 0, KEY_READ, &key));
    RegCloseKey(key);
    // Only a name that differs in more than case goes unfound.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(root_, WTEXT("CLSID\\{xyz}"), 0, KEY_READ, &key));
}

#if !defined(_WIN32)
// Windows keeps a tree at most 512 levels of key deep (Wine sets no limit, so this runs on
// the stand-in only). The test's own key is 3 levels below the root.
TEST_F(RegistryTest, KeysStandAtMost512LevelsBelowARoot) {
    // The handle starts empty, so the first pass creates under root_. Each reset closes the
    // previous handle, so only the deepest stays open.
    UniqueHkey key;
    // Counting starts at 4 because root_ is level 3. The loop makes 509 keys, and the last one
    // stands at level 512.
    for (int level = 4; level <= 512; ++level) {
        HKEY next = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(key ? key.get() : root_, WTEXT("a"), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &next, nullptr))
            << level;
        key.reset(next);
    }
    HKEY deeper = nullptr;
    // A 513th level under the deepest key is refused.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegCreateKeyExW(key.get(), WTEXT("a"), 0, nullptr, 0,
                                                       KEY_ALL_ACCESS, nullptr, &deeper, nullptr));
    // A path that does not fit creates nothing of itself.
    WideString path = WTEXT("b");
    // "b" is level 4 and each of the 509 appended parts adds one, so the path ends at level 513.
    for (int level = 5; level <= 513; ++level)
        path += WTEXT("\\b");
    EXPECT_EQ(ERROR_INVALID_PARAMETER, Create(path.c_str(), &deeper));
    // Not even the path's first key, at level 4, was made.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(root_, WTEXT("b"), 0, KEY_READ, &deeper));
}
#endif

TEST_F(RegistryTest, ValuesKeepTheTypeTheyWereWrittenWith) {
    const WCHAR text[] = WTEXT("Both");
    const DWORD number = 0x12345678;
    // The data is "a", "b" and a final empty string, written as two-byte little-endian units: each
    // string ends in a zero unit, and one more zero unit ends the list.
    const BYTE multi[] = {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0};
    // A null name writes the key's default value. The size includes the terminator.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(root_, nullptr, 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(text), sizeof text));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(root_, WTEXT("Number"), 0, REG_DWORD,
                                            reinterpret_cast<const BYTE*>(&number), 4));
    // Zero bytes of data, with a null pointer, is accepted as an empty binary value.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(root_, WTEXT("Empty"), 0, REG_BINARY, nullptr, 0));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(root_, WTEXT("Multi"), 0, REG_MULTI_SZ, multi, 10));

    struct Expected {
        const WCHAR* name;
        DWORD type;
        DWORD size;
    };
    // "number" and "EMPTY" are read back under a different case than they were written with. The
    // second query passes null data and a null size, asking only for the type.
    for (const Expected& e :
         {Expected{nullptr, REG_SZ, sizeof text}, Expected{WTEXT("number"), REG_DWORD, 4},
          Expected{WTEXT("EMPTY"), REG_BINARY, 0}, Expected{WTEXT("Multi"), REG_MULTI_SZ, 10}}) {
        DWORD type = 0;
        BYTE data[64] = {};
        // Passed in as the buffer's capacity, this comes back as the stored size.
        DWORD size = sizeof data;
        ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(root_, e.name, nullptr, &type, data, &size));
        EXPECT_EQ(e.type, type);
        EXPECT_EQ(e.size, size);
        DWORD typeOnly = 0;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegQueryValueExW(root_, e.name, nullptr, &typeOnly, nullptr, nullptr));
        EXPECT_EQ(e.type, typeOnly);
    }
    BYTE small[2];
    // The 2-byte buffer is smaller than the 4-byte DWORD it is meant to hold.
    EXPECT_EQ(ERROR_INVALID_PARAMETER,
              RegQueryValueExW(root_, WTEXT("Number"), nullptr, nullptr, small, nullptr))
        << "data without its size";
    DWORD size = 2;
    // Given its size, a short buffer makes the call report the size it needs, 4, in place of the 2
    // passed in.
    EXPECT_EQ(ERROR_MORE_DATA,
              RegQueryValueExW(root_, WTEXT("Number"), nullptr, nullptr, small, &size));
    EXPECT_EQ(4u, size);

    // Values are deleted by name without regard to case, and a second deletion finds nothing.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(root_, WTEXT("NUMBER")));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueW(root_, WTEXT("Number")));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegQueryValueExW(root_, WTEXT("Number"), nullptr, nullptr, nullptr, nullptr));
}

TEST_F(RegistryTest, AKeyWithSubkeysIsNotDeletedByThePlainDeletion) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, Create(WTEXT("Parent\\Child"), &key));
    RegCloseKey(key);
    // The key has a child, so this is refused. A missing child under an existing parent is
    // reported as not found instead.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(root_, WTEXT("Parent")));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKeyW(root_, WTEXT("Parent\\Nobody")));

    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(root_, WTEXT("Parent"), 0, KEY_ALL_ACCESS, &key));
    // Both counts are preset to 9, so the checks prove the call wrote them.
    DWORD subkeys = 9, values = 9;
    ASSERT_EQ(ERROR_SUCCESS,
              RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                               nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(1u, subkeys);
    EXPECT_EQ(0u, values);
    WCHAR name[256];
    DWORD length = 256;
    ASSERT_EQ(ERROR_SUCCESS,
              RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr));
    // The returned length excludes the terminator and bounds the name.
    EXPECT_EQ(WideString(WTEXT("Child")), WideString(name, length));
    length = 256;
    // Index 1 lies past the only child.
    EXPECT_EQ(ERROR_NO_MORE_ITEMS,
              RegEnumKeyExW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr));
    RegCloseKey(key);

    // The child, named here in another case, goes first. After that the parent has no subkeys, and
    // plain deletion succeeds.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(root_, WTEXT("parent\\CHILD")));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(root_, WTEXT("Parent")));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(root_, WTEXT("Parent"), 0, KEY_READ, &key));
}

// Each key name is at most 255 characters: a longer one is refused (the keys of the path before
// it are made), so that every name fits the 256 characters by which keys are listed and
// deleted.
TEST_F(RegistryTest, KeyNamesAreAtMost255Characters) {
    // 255 characters is the longest name accepted.
    const WideString longest(255, WCHAR{'k'});
    const WideString tooLong(300, WCHAR{'k'});
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_INVALID_PARAMETER, Create(tooLong.c_str(), &key));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, Create((WTEXT("New\\") + tooLong).c_str(), &key));
    // "New" exists, so TearDown removes it with the rest of the tree.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(root_, WTEXT("New"), 0, KEY_READ, &key));
    RegCloseKey(key);
    // The 255-character name sits between two one-character names. DeleteKeyTree must therefore
    // list and remove it among others.
    for (const WideString& name : {WideString(WTEXT("a")), longest, WideString(WTEXT("z"))}) {
        ASSERT_EQ(ERROR_SUCCESS, Create((WTEXT("Tree\\") + name).c_str(), &key));
        RegCloseKey(key);
    }
    EXPECT_EQ(ERROR_SUCCESS, DeleteKeyTree(root_, WTEXT("Tree")));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(root_, WTEXT("Tree"), 0, KEY_READ, &key));
}

// ERROR_INVALID_HANDLE, by its number: a host compares the code with its own headers' value.
TEST_F(RegistryTest, ANullHandleIsRefused) {
    HKEY key = nullptr;
    // Both opening under a null handle and closing one give the same code.
    EXPECT_EQ(6, RegOpenKeyExW(nullptr, WTEXT("Any"), 0, KEY_READ, &key));
    EXPECT_EQ(6, RegCloseKey(nullptr));
}

TEST_F(RegistryTest, AHandleToADeletedKeyReportsIt) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, Create(WTEXT("Gone"), &key));
    // The handle to "Gone" is still open when its key is deleted.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(root_, WTEXT("Gone")));
    const DWORD number = 1;
    EXPECT_EQ(ERROR_KEY_DELETED, RegSetValueExW(key, WTEXT("x"), 0, REG_DWORD,
                                                reinterpret_cast<const BYTE*>(&number), 4));
    // Closing the stale handle still succeeds, so it is released as usual.
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
}

}  // namespace
}  // namespace pixelfold::test
