// The version record and the manifest that the program carries, and the
// common controls version the manifest selects.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DrovemarkVersion.h"

namespace {

// Reads the version record of the running program as the language template
// writer does: the first translation pair names the string table.
class VersionRecord : public testing::Test {
protected:
    // Stops the fixture before any test body when the program has no version record. The size
    // query comes first because GetFileVersionInfoW needs a buffer of at least that size, and
    // data_ keeps the record for every later VerQueryValueW call.
    void SetUp() override {
        wchar_t path[MAX_PATH] = {};
        ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
        ASSERT_GT(size, 0u) << "the program has a version record";
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, data_.data()));
    }
    // Looks up one string by its full block path under the string table. A failed query or a null
    // result gives the text "<missing>", so a check fails on a readable value instead of
    // dereferencing null.
    std::wstring Value(const std::wstring& block) {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(data_.data(), block.c_str(), &value, &length) || !value) return L"<missing>";
        return static_cast<const wchar_t*>(value);
    }
    std::vector<unsigned char> data_;
};

TEST_F(VersionRecord, NamesTheProductAndItsVersionUnderItsTranslation) {
    WORD* pairs = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pairs), &bytes));
    // The translation value is made of pairs of 16-bit words, so at least 4 bytes must be present
    // before pairs[0] and pairs[1] are read.
    ASSERT_GE(bytes, 4u);
    wchar_t table[16];
    // Each word is printed as four upper-case hex digits: the words 0x0409 and 0x04E4 become
    // "040904E4", the name of the string table.
    swprintf(table, 16, L"%04X%04X", pairs[0], pairs[1]);
    EXPECT_STREQ(table, L"040904E4");

    const std::wstring root = std::wstring(L"\\StringFileInfo\\") + table + L"\\";
    EXPECT_EQ(Value(root + L"ProductName"), L"Drovemark");
    // The narrow version text is widened one char at a time, which matches the record only for
    // ASCII text.
    const std::string text = DROVEMARK_VERSION_TEXT;
    EXPECT_EQ(Value(root + L"FileVersion"), std::wstring(text.begin(), text.end()));
    EXPECT_EQ(Value(root + L"ProductVersion"), std::wstring(text.begin(), text.end()));
    EXPECT_EQ(Value(root + L"OriginalFilename"), L"drovemark.exe");
    EXPECT_NE(Value(root + L"FileDescription").find(L"cache"), std::wstring::npos);

    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\", reinterpret_cast<void**>(&fixed), &bytes));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // MAKELONG puts its second argument in the high word, so major 2 and minor 5 would give
    // 0x00020005. The low half holds the patch number in its high word and 0 below it.
    EXPECT_EQ(fixed->dwFileVersionMS, DWORD(MAKELONG(DROVEMARK_VERSION_MINOR, DROVEMARK_VERSION_MAJOR)));
    EXPECT_EQ(fixed->dwFileVersionLS, DWORD(MAKELONG(0, DROVEMARK_VERSION_PATCH)));
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
}

std::string ManifestText() {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    if (!found) return {};
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(self, found)));
    // Exactly SizeofResource bytes are copied, since the resource data carries no terminator. An
    // empty string stands for a missing manifest.
    return bytes ? std::string(bytes, SizeofResource(self, found)) : std::string();
}

TEST(ProgramManifest, AsksForCommonControls6AndRunsAsInvoker) {
    const std::string manifest = ManifestText();
    ASSERT_FALSE(manifest.empty()) << "a process manifest with id 1";
    const size_t controls = manifest.find("name=\"Microsoft.Windows.Common-Controls\"");
    ASSERT_NE(controls, std::string::npos);
    // The version is searched only after the Common-Controls name, so a version attribute that
    // appears earlier for another assembly does not count.
    EXPECT_NE(manifest.find("version=\"6.0.0.0\"", controls), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
}

// DllGetVersion reports 5 under Wine even with version 6 active; the loaded
// library's path tells: version 6 comes from the side-by-side store.
TEST(ProgramManifest, LoadsCommonControlsFromTheSideBySideStore) {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(controls, nullptr);
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(controls, path, MAX_PATH), 0u);
    std::wstring lower = path;
    // The path is lower-cased in place so that the two searches ignore case.
    CharLowerW(lower.data());
    EXPECT_NE(lower.find(L"winsxs"), std::wstring::npos) << std::string(lower.begin(), lower.end());
    EXPECT_NE(lower.find(L"common-controls"), std::wstring::npos);
}

}  // namespace
