/*
 * Checks how the catalog list is built from an INI file: a test writes the file into the simulated
 * machine, runs GetCatalogItem on the window state and walks the resulting linked list for its
 * names.
 */
#include <gtest/gtest.h>

#include "catalog/software_catalog.h"
#include "support/sim_fixture.h"

namespace quorvel {
namespace {

using testing::SimTest;

class SoftwareCatalogTest : public SimTest {
 protected:
  SoftwareCatalogTest() : window_(ChooseDisplayVariant(96, 96, 1366, 768)) {
    // Spelled in capitals while the tests write SoftwareCatalog.ini, so the lookup has to
    // disregard case.
    window_.m_szSoftwareCatalogPath = L"D:\\Lib\\SOFTWARECATALOG.INI";
  }
  std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    for (CCatalog* c = window_.m_pCatalogList.get(); c != nullptr; c = c->GetNext()) names.push_back(c->GetName());
    return names;
  }
  MainWindowState window_;
};

TEST_F(SoftwareCatalogTest, NamesAreReadInOrderUpToTheFirstEmptyOne) {
  // Item2 loses its text from the semicolon on and the blank before it; Item4 is not reached
  // because Item3 is empty.
  WriteFile(L"D:\\Lib\\SoftwareCatalog.ini",
            "[SoftwareCatalog]\r\nItem1=Driver\r\nItem2=Utility ; tools we like\r\nItem3=\r\nItem4=Tools\r\n");
  GetCatalogItem(window_);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Driver", L"Utility"}));
  EXPECT_EQ(ReadSoftwareCatalogName(window_.m_szSoftwareCatalogPath, 2), L"Utility");
}

TEST_F(SoftwareCatalogTest, DuplicateNamesAreKeptAtEachPosition) {
  WriteFile(L"D:\\Lib\\SoftwareCatalog.ini", "[SoftwareCatalog]\r\nItem1=Driver\r\nItem2=Driver\r\n");
  GetCatalogItem(window_);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Driver", L"Driver"}));
}

TEST_F(SoftwareCatalogTest, MissingFileOrSectionGivesNoCatalogs) {
  GetCatalogItem(window_);
  EXPECT_TRUE(Names().empty());
  WriteFile(L"D:\\Lib\\SoftwareCatalog.ini", "[Other]\r\nItem1=Driver\r\n");
  GetCatalogItem(window_);
  EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace quorvel
