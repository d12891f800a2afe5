// The manifests that the built installer and font library carry: a program's manifest (resource
// 1) and a DLL's (resource 2), each with the requests of the package's design.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform.h"
#include "support/test_support.h"

namespace {

struct ManifestCase {
  const char* name;
  std::string module;  // host path of the built module
  LPCWSTR id;
  bool dpiAware;  // whether it asks for system DPI awareness
};

class ModuleManifestTest : public ::testing::TestWithParam<ManifestCase> {
 protected:
  // The manifest resource of the module file, read without running it; "" when it has none.
  static std::string ManifestOf(const std::string& module, LPCWSTR id) {
    const HMODULE data = LoadLibraryExW(xjtest::HostFileAsPlatformPath(module).c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_NE(data, nullptr) << module;
    if (data == nullptr) return "";
    const HRSRC found = FindResourceW(data, id, RT_MANIFEST);
    std::string text;
    if (found != nullptr) {
      text.assign(static_cast<const char*>(LockResource(LoadResource(data, found))),
                  SizeofResource(data, found));
    }
    FreeLibrary(data);
    return text;
  }

  static bool Holds(const std::string& text, const char* pattern) {
    return std::regex_search(text, std::regex(pattern));
  }
};

TEST_P(ModuleManifestTest, RequestsAdministratorRightsAndTheVersion6CommonControls) {
  const ManifestCase& c = GetParam();
  const std::string manifest = ManifestOf(c.module, c.id);
  ASSERT_NE(manifest, "");
  EXPECT_TRUE(Holds(manifest, R"(^<\?xml version="1\.0" encoding="UTF-8")")) << manifest;
  EXPECT_TRUE(Holds(manifest, R"(<assembly xmlns="urn:schemas-microsoft-com:asm\.v1" )"
                              R"(manifestVersion="1\.0">)"));
  EXPECT_TRUE(Holds(manifest, R"(<trustInfo xmlns="urn:schemas-microsoft-com:asm\.v3">\s*)"
                              R"(<security>\s*<requestedPrivileges>\s*)"
                              R"(<requestedExecutionLevel level="requireAdministrator"[^>]*/>)"));
  EXPECT_TRUE(Holds(manifest, R"(<dependency>\s*<dependentAssembly>\s*<assemblyIdentity )"
                              R"(type="win32" name="Microsoft\.Windows\.Common-Controls" )"
                              R"(version="6\.0\.0\.0"[^>]*/>)"));
  EXPECT_EQ(Holds(manifest, R"(<dpiAware [^>]*>true</dpiAware>)"), c.dpiAware);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, ModuleManifestTest,
    ::testing::Values(ManifestCase{"Installer", XJINSTALL_PATH, CREATEPROCESS_MANIFEST_RESOURCE_ID,
                                   false},
                      ManifestCase{"FontLibrary", std::string(XJ_PACKAGE_DIR) + "/XJSetup.dll",
                                   ISOLATIONAWARE_MANIFEST_RESOURCE_ID, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
