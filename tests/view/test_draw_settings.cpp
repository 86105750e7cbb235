// The seven display preferences survive a destroyed view; nothing else does.
#include <gtest/gtest.h>

#include <cstdio>

#include "draw_support.h"

using namespace drawtest;

namespace {

// Checks which view members outlive a view by writing them through one view and reading them
// through the next. Each test starts on an empty, writable store kept in a temporary file. NewView
// gives a view that has had its initial update and so carries the stored values, while OnDestroy
// is the step that saves them, so a test has to call it itself before it opens the next view.
struct SettingsFixture : ::testing::Test {
  std::string path = ::testing::TempDir() + "vorl_view_settings_test.ini";
  void SetUp() override {
    std::remove(path.c_str());
    AfxGetSettings().SetFile(path);
    AfxGetSettings().SetReadOnly(false);
  }
  void TearDown() override {
    AfxGetSettings().SetReadOnly(true);
    std::remove(path.c_str());
  }
  std::unique_ptr<CVorlView> NewView(CVorlDoc* doc) {
    auto v = std::make_unique<CVorlView>();
    v->m_pDocument = doc;
    v->OnInitialUpdate();
    return v;
  }
};

TEST_F(SettingsFixture, DefaultsOfAFreshStore) {
  auto doc = MakeDoc(3, 3, [](int c, int r) { return double(c + r); });
  auto v = NewView(doc.get());
  EXPECT_EQ(v->m_crBack, 0xFFFFFFu);
  EXPECT_EQ(v->m_crFore, 0x800000u);
  EXPECT_EQ(v->m_nLayer, 7);
  EXPECT_EQ(v->m_bMeshBorder, 1);
  EXPECT_EQ(v->m_nMeshFillStyle, 0);
  EXPECT_EQ(v->m_bContourColor, 1);
  EXPECT_EQ(v->m_crContour, 0xFF0000u);
  EXPECT_EQ(v->m_dZoom, 1.0);
}

TEST_F(SettingsFixture, SevenValuesSurviveTheView) {
  auto doc = MakeDoc(3, 3, [](int c, int r) { return double(c + r); });
  {
    auto v = NewView(doc.get());
    v->m_crBack = 0x101010;
    v->m_crFore = 0x202020;
    v->m_nLayer = 0x105;  // extra bits kept
    v->m_bMeshBorder = 0;
    v->m_nMeshFillStyle = 3;
    v->m_bContourColor = 0;
    v->m_crContour = 0x303030;
    v->m_dZoom = 4;
    v->m_dAngleX = 90;
    v->OnDestroy();
  }
  // Sync comes before the second view so that the values are also in the file.
  AfxGetSettings().Sync();
  auto w = NewView(doc.get());
  EXPECT_EQ(w->m_crBack, 0x101010u);
  EXPECT_EQ(w->m_crFore, 0x202020u);
  EXPECT_EQ(w->m_nLayer, 0x105);
  EXPECT_EQ(w->m_bMeshBorder, 0);
  EXPECT_EQ(w->m_nMeshFillStyle, 3);
  EXPECT_EQ(w->m_bContourColor, 0);
  EXPECT_EQ(w->m_crContour, 0x303030u);
  // Zoom 4 and angle 90 are not stored, so the new view has its starting values again.
  EXPECT_EQ(w->m_dZoom, 1.0);
  EXPECT_EQ(w->m_dAngleX, 337.5);
}

TEST_F(SettingsFixture, TheViewClosedLastDecides) {
  auto doc = MakeDoc(3, 3, [](int c, int r) { return double(c + r); });
  auto first = NewView(doc.get());
  auto second = NewView(doc.get());
  first->m_nMeshFillStyle = 2;
  first->OnDestroy();
  // The second view still holds fill style 0 from before the first one saved 2, and its own save
  // writes that 0 back over it.
  second->OnDestroy();
  EXPECT_EQ(NewView(doc.get())->m_nMeshFillStyle, 0);
}

TEST_F(SettingsFixture, StoredLayerZeroHidesTheOverlays) {
  // A stored 0 must be told apart from a missing entry, which would give the default 7.
  AfxGetSettings().WriteProfileInt("View", "Layer", 0);
  auto doc = MakeDoc(3, 3, [](int c, int r) { return double(c + r); });
  CHeadlessHost host(800, 600);
  auto v = NewView(doc.get());
  EXPECT_EQ(v->m_nLayer, 0);
  v->m_pHost = &host;
  std::ostringstream out;
  {
    CRecordDC dc(out, false);
    v->OnDraw(&dc);
  }
  v->m_pHost = nullptr;
  EXPECT_EQ(out.str().find("text "), std::string::npos);
  EXPECT_EQ(out.str().find("#ff00ff"), std::string::npos);
}

}  // namespace
