// Keys, mouse and view commands of the plot view, driven through a fake host window.
#include <gtest/gtest.h>

#include <vector>

#include "doc/CVorlDoc.h"
#include "platform/CNullDC.h"
#include "res/Resource.h"
#include "view/CVorlView.h"

namespace {

// Calls the view's input handlers directly, with no window system, and checks the members they
// change and the requests they make of their host. FakeHost plays the window: it counts repaints,
// remembers capture and cursor confinement, and lends out FakeDC contexts that append their
// rectangles to one list. InputTest joins a bare document, a view and that host, with range and
// scale set by hand because no drawing pass runs. Tables drive the angle steps, rotation drags and
// wheel turns, while single tests follow the rubber band, overlays and context menu. A drag has to
// run as press, moves, release, since moves and releases without a press are ignored.
struct Figure {
  CRect rect;
  int rop2;
};

// Records the rectangles drawn on it and the raster operation they were drawn with.
class FakeDC : public CNullDC {
 public:
  // The list belongs to the host, so the rectangles remain readable after the context has been
  // deleted.
  explicit FakeDC(std::vector<Figure>* figures) : m_pFigures(figures) {}
  BOOL Rectangle(int x1, int y1, int x2, int y2) override {
    // The raster operation is stored as it stands at the moment of the call, which lets a test
    // tell inversion from plain drawing.
    m_pFigures->push_back({CRect(x1, y1, x2, y2), m_nRop2});
    return TRUE;
  }

 private:
  std::vector<Figure>* m_pFigures;
};

// A window of 800 x 600 pixels whose client origin is at (100, 50) on the screen.
class FakeHost : public CViewHost {
 public:
  CRect GetClientRect() const override { return CRect(0, 0, width, height); }
  void InvalidateRect(BOOL bErase) override {
    ++invalidations;
    // Repaints that keep the old background are counted apart, so a test can insist that the
    // picture was erased first.
    if (!bErase) ++invalidationsWithoutErase;
  }
  void SetCapture() override { capture = true; }
  void ReleaseCapture() override { capture = false; }
  bool HasCapture() const override { return capture; }
  // The offset is not zero, so a handler that mixes up client and screen coordinates gives a
  // visibly wrong point.
  CPoint ClientToScreen(CPoint pt) const override { return CPoint(pt.x + 100, pt.y + 50); }
  void ClipCursor(const CRect* r) override {
    // A null rectangle frees the cursor; clip then keeps the last confinement.
    clipped = r != nullptr;
    if (r) clip = *r;
  }
  void SetForegroundWindow() override { ++foregrounds; }
  // The view borrows the context and must hand it back through ReleaseClientDC, which deletes it.
  // A test finds a leak when openDCs does not return to 0.
  CDC* CreateClientDC() override {
    ++openDCs;
    return new FakeDC(&figures);
  }
  void ReleaseClientDC(CDC* pDC) override {
    --openDCs;
    ++releasedDCs;
    delete pDC;
  }
  UINT TrackPopupMenu(const std::vector<CMenuItem>& items, CPoint pt) override {
    menuItems = items;
    menuPoint = pt;
    // The count is taken while the menu is up, which proves that the window came to the front
    // before the menu and not after it.
    menuForegroundsBefore = foregrounds;
    return menuChoice;
  }

  int width = 800;
  int height = 600;
  int invalidations = 0;
  int invalidationsWithoutErase = 0;
  bool capture = false;
  bool clipped = false;
  CRect clip;
  int foregrounds = 0;
  int openDCs = 0;
  int releasedDCs = 0;
  std::vector<Figure> figures;
  std::vector<CMenuItem> menuItems;
  CPoint menuPoint;
  int menuForegroundsBefore = -1;
  // The command the fake menu returns; 0 means it was dismissed.
  UINT menuChoice = 0;
};

// A 41 x 31 grid (range 0..40 by 0..30) shown at 16 pixels per grid step.
class InputTest : public ::testing::Test {
 protected:
  // Some tests call this again halfway to undo a crop. It restores the grid size, pointers, range
  // and scales, but not the host's counters or the view's angles and zoom.
  void SetUp() override {
    doc.m_nCols = 41;
    doc.m_nRows = 31;
    view.m_pDocument = &doc;
    view.m_pHost = &host;
    view.m_nColMin = 0;
    view.m_nRowMin = 0;
    view.m_nColMax = 40;
    view.m_nRowMax = 30;
    view.m_dScreenScale = 16.0;
    view.m_dScale = 16.0;
  }
  // The list of moves may be empty, in which case the release alone supplies the second corner.
  void Drag(CPoint from, std::vector<CPoint> moves, CPoint to) {
    view.OnLButtonDown(0, from);
    for (CPoint p : moves) view.OnMouseMove(0, p);
    view.OnLButtonUp(0, to);
  }
  void ExpectRange(int c0, int r0, int c1, int r1) {
    EXPECT_EQ(view.m_nColMin, c0);
    EXPECT_EQ(view.m_nRowMin, r0);
    EXPECT_EQ(view.m_nColMax, c1);
    EXPECT_EQ(view.m_nRowMax, r1);
  }

  CVorlDoc doc;
  CVorlView view;
  FakeHost host;
};

// ---- angles ----

struct StepCase {
  const char* name;
  double start;
  // A plain function pointer, so one table can hold both keys and menu commands.
  void (*step)(CVorlView&);
  std::vector<double> expected;  // the angle after each step
};

void KeyX(CVorlView& v) { v.OnChar('X', 1, 0); }
void KeyUp(CVorlView& v) { v.OnKeyDown(VK_UP, 1, 0); }
void KeyDown(CVorlView& v) { v.OnKeyDown(VK_DOWN, 1, 0); }
void CmdXPlus(CVorlView& v) { v.OnCmdMsg(ID_ROTATE_XPLUS, nullptr); }
void CmdXMinus(CVorlView& v) { v.OnCmdMsg(ID_ROTATE_XMINUS, nullptr); }

class AngleStepTest : public InputTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(AngleStepTest, WrapsExactlyAtTheBound) {
  const StepCase& c = GetParam();
  view.m_dAngleX = c.start;
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    c.step(view);
    EXPECT_EQ(view.m_dAngleX, c.expected[i]) << "step " << i + 1;
  }
  // Each step asks for one repaint, with erasing.
  EXPECT_EQ(host.invalidations, int(c.expected.size()));
  EXPECT_EQ(host.invalidationsWithoutErase, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, AngleStepTest,
    ::testing::Values(StepCase{"KeyXFrom337_5", 337.5, KeyX, {0.0, 22.5}},
                      StepCase{"KeyUpFrom337_5", 337.5, KeyUp, {0.0, 22.5}},
                      StepCase{"KeyDownFrom22_5", 22.5, KeyDown, {360.0, 337.5}},
                      StepCase{"KeyXFrom350", 350.0, KeyX, {0.0}},
                      StepCase{"KeyDownFrom10", 10.0, KeyDown, {360.0}},
                      StepCase{"CmdPlusFrom337_5", 337.5, CmdXPlus, {360.0, 0.0, 22.5}},
                      StepCase{"CmdMinusFrom22_5", 22.5, CmdXMinus, {0.0, 360.0, 337.5}},
                      StepCase{"CmdPlusFrom350", 350.0, CmdXPlus, {0.0}},
                      StepCase{"CmdMinusFrom10", 10.0, CmdXMinus, {360.0}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(InputTest, EachAxisHasItsKeys) {
  view.m_dAngleX = view.m_dAngleY = view.m_dAngleZ = 0.0;
  view.OnChar('x', 1, 0);
  view.OnChar('y', 1, 0);
  view.OnChar('Y', 1, 0);
  view.OnChar('z', 1, 0);
  view.OnChar('Z', 1, 0);
  view.OnChar('Z', 1, 0);
  EXPECT_EQ(view.m_dAngleX, 22.5);
  EXPECT_EQ(view.m_dAngleY, 45.0);
  EXPECT_EQ(view.m_dAngleZ, 67.5);
  view.OnKeyDown(VK_RIGHT, 1, 0);
  EXPECT_EQ(view.m_dAngleY, 67.5);
  view.OnKeyDown(VK_LEFT, 1, 0);
  view.OnKeyDown(VK_LEFT, 1, 0);
  view.OnKeyDown(VK_LEFT, 1, 0);
  // Three steps down from 67.5 arrive at 0, which a key stores as 360.
  EXPECT_EQ(view.m_dAngleY, 360.0);
  view.OnCmdMsg(ID_ROTATE_YPLUS, nullptr);
  EXPECT_EQ(view.m_dAngleY, 0.0);
  view.OnCmdMsg(ID_ROTATE_YMINUS, nullptr);
  EXPECT_EQ(view.m_dAngleY, 360.0);
  EXPECT_EQ(view.m_dAngleZ, 67.5);  // no key turns Z back
  EXPECT_EQ(host.invalidations, 12);
}

TEST_F(InputTest, OneStepPerMessageWhateverTheRepeatCount) {
  view.m_dAngleX = 0.0;
  view.OnChar('X', 5, 0);
  view.OnKeyDown(VK_UP, 3, 0);
  view.m_dZoom = 1.0;
  view.OnChar('+', 4, 0);
  // Two messages with repeat counts 5 and 3 make two steps of 22.5, not eight.
  EXPECT_EQ(view.m_dAngleX, 45.0);
  EXPECT_EQ(view.m_dZoom, 1.25);
}

TEST_F(InputTest, OtherKeysChangeNothing) {
  const double x = view.m_dAngleX, y = view.m_dAngleY, z = view.m_dAngleZ;
  const double zoom = view.m_dZoom, zs = view.m_dZScale;
  for (UINT c : {UINT('a'), UINT('W'), UINT('0'), UINT(' '), UINT('\x1b'), UINT(U'\u3000')})
    view.OnChar(c, 1, 0);
  // The letter X as a key-down must do nothing. A window system sends both a key-down and a
  // character for one press, so acting on both would turn the view twice.
  for (UINT k : {UINT(VK_PRIOR), UINT(VK_END), UINT(VK_SELECT), UINT('X')}) view.OnKeyDown(k, 1, 0);
  EXPECT_EQ(view.m_dAngleX, x);
  EXPECT_EQ(view.m_dAngleY, y);
  EXPECT_EQ(view.m_dAngleZ, z);
  EXPECT_EQ(view.m_dZoom, zoom);
  EXPECT_EQ(view.m_dZScale, zs);
  EXPECT_EQ(host.invalidations, 0);
}

// ---- zoom and value stretch ----

TEST_F(InputTest, ZoomAndStretchStepsAreExactRoundTrips) {
  view.m_dZoom = 1.0;
  view.OnChar('+', 1, 0);
  // The steps up and down are 1.25 and 0.8 for the zoom, 1.5 and 0.6666666666666666 for the
  // stretch. From 1.0 each pair comes back to exactly 1.0 in double arithmetic, so the comparisons
  // need no tolerance.
  EXPECT_EQ(view.m_dZoom, 1.25);
  view.OnChar('-', 1, 0);
  EXPECT_EQ(view.m_dZoom, 1.0);
  view.OnCmdMsg(ID_ZOOM_IN, nullptr);
  view.OnCmdMsg(ID_ZOOM_OUT, nullptr);
  EXPECT_EQ(view.m_dZoom, 1.0);
  view.m_dZScale = 1.0;
  view.OnChar('*', 1, 0);
  EXPECT_EQ(view.m_dZScale, 1.5);
  view.OnChar('/', 1, 0);
  EXPECT_EQ(view.m_dZScale, 1.0);
  EXPECT_EQ(host.invalidations, 6);
}

TEST_F(InputTest, ZoomHasNoBound) {
  view.m_dZoom = 1.0;
  // The expected value is built by the same repeated multiplication, so it gathers the same
  // rounding as the view and can be compared exactly.
  double expected = 1.0;
  for (int i = 0; i < 200; ++i) {
    view.OnCmdMsg(ID_ZOOM_IN, nullptr);
    expected *= 1.25;
  }
  EXPECT_EQ(view.m_dZoom, expected);
  view.m_dZScale = 1.0;
  expected = 1.0;
  for (int i = 0; i < 2000; ++i) {
    view.OnChar('/', 1, 0);
    expected *= 0.6666666666666666;
  }
  EXPECT_EQ(view.m_dZScale, expected);  // underflows to 0 without a floor
}

// ---- rubber band ----

TEST_F(InputTest, PressCapturesAndConfinesTheCursorWithoutDrawing) {
  view.OnLButtonDown(0, CPoint(320, 260));
  EXPECT_TRUE(host.capture);
  EXPECT_TRUE(host.clipped);
  // The confinement is in screen coordinates: the 800 x 600 client area moved by (100, 50).
  EXPECT_EQ(host.clip, CRect(100, 50, 900, 650));
  EXPECT_EQ(view.m_ptDragStart, CPoint(320, 260));
  EXPECT_EQ(view.m_ptDragEnd, CPoint(320, 260));
  EXPECT_TRUE(host.figures.empty());
  EXPECT_EQ(host.invalidations, 0);
}

TEST_F(InputTest, EachMoveErasesTheOldBandAndDrawsTheNewByInversion) {
  view.OnLButtonDown(0, CPoint(320, 260));
  view.OnMouseMove(0, CPoint(400, 300));
  view.OnMouseMove(0, CPoint(480, 380));
  // Each move draws two rectangles, the old band and then the new one. Inverting the same outline
  // twice restores the pixels beneath, so the old band has to be repeated exactly before the next
  // is drawn.
  ASSERT_EQ(host.figures.size(), 4u);
  EXPECT_EQ(host.figures[0].rect, CRect(320, 260, 320, 260));  // nothing yet: no extent
  EXPECT_EQ(host.figures[1].rect, CRect(320, 260, 400, 300));
  EXPECT_EQ(host.figures[2].rect, CRect(320, 260, 400, 300));  // erases the band
  EXPECT_EQ(host.figures[3].rect, CRect(320, 260, 480, 380));
  for (const Figure& f : host.figures) EXPECT_EQ(f.rop2, R2_NOT);
  EXPECT_EQ(host.releasedDCs, 2);  // one context per move, handed back
  EXPECT_EQ(host.openDCs, 0);
  EXPECT_EQ(host.invalidations, 0);  // no drawing pass during the drag
}

TEST_F(InputTest, ReleaseErasesTheBandAndFreesCaptureAndCursor) {
  Drag(CPoint(320, 260), {CPoint(480, 380)}, CPoint(480, 380));
  // The single move gives two rectangles and the release one more, which takes the last band off
  // the picture.
  ASSERT_EQ(host.figures.size(), 3u);
  EXPECT_EQ(host.figures[2].rect, CRect(320, 260, 480, 380));
  EXPECT_EQ(host.figures[2].rop2, R2_NOT);
  EXPECT_FALSE(host.capture);
  EXPECT_FALSE(host.clipped);
  EXPECT_EQ(host.openDCs, 0);
  EXPECT_EQ(view.m_ptDragEnd, CPoint(480, 380));
}

TEST_F(InputTest, BandMapsToGridIndicesInEitherDirection) {
  Drag(CPoint(320, 260), {CPoint(400, 300), CPoint(480, 380)}, CPoint(480, 380));
  // The window's centre (400, 300) lies on the middle of the range, column 20 and row 15. At 16
  // pixels a step, x 320 is 5 steps to the left, giving 15, and y 260 is 2.5 steps up, giving
  // 12.5, cut to 12. The other corner is 5 steps right and 5 down: 25 and 20.
  ExpectRange(15, 12, 25, 20);
  EXPECT_EQ(host.invalidations, 1);

  // The first crop has moved the centre, so the full range is put back before the same band is
  // drawn from the opposite corner.
  SetUp();
  Drag(CPoint(480, 380), {CPoint(320, 260)}, CPoint(320, 260));
  ExpectRange(15, 12, 25, 20);
}

TEST_F(InputTest, CornerIsTheReleasePoint) {
  // The last move and the release differ: the release point decides.
  Drag(CPoint(320, 260), {CPoint(700, 500)}, CPoint(480, 380));
  // Had the last move counted, (700, 500) would have given column 38 and row 27.
  ExpectRange(15, 12, 25, 20);
}

TEST_F(InputTest, CropUsesTheScreenScaleNotThatOfALaterPrint) {
  // At 3.5 the 80 pixels on either side of the centre would be almost 23 steps, and the columns
  // would not be cropped at all.
  view.m_dScale = 3.5;  // a print or preview ran after the last screen pass
  Drag(CPoint(320, 260), {}, CPoint(480, 380));
  ExpectRange(15, 12, 25, 20);
}

TEST_F(InputTest, BandWithoutWidthOrHeightChangesNothingAndDoesNotRepaint) {
  for (auto [from, to] :
       {std::pair{CPoint(100, 50), CPoint(100, 200)}, std::pair{CPoint(100, 50), CPoint(300, 50)},
        std::pair{CPoint(100, 50), CPoint(100, 50)}}) {
    // A vertical line, a horizontal line and a single point: the drag must still free capture and
    // cursor although it crops nothing.
    Drag(from, {to}, to);
    ExpectRange(0, 0, 40, 30);
    EXPECT_FALSE(host.capture);
    EXPECT_FALSE(host.clipped);
  }
  EXPECT_EQ(host.invalidations, 0);
}

TEST_F(InputTest, IntersectionKeepsTheRangeInsideAndAtLeastOneCell) {
  struct Case {
    CPoint from, to;
    int c0, r0, c1, r1;
  };
  // At 16 pixels a step, (0, 0) maps to column -5 and a row above 0, both raised to 0. The band
  // from x 780 starts at column 43, past the last one, 40. The narrow band has both sides in
  // column 20, so no whole cell remains.
  const Case cases[] = {
      // reaches left of column 0 and above row 0: the first column and row stay
      {CPoint(0, 0), CPoint(480, 380), 0, 0, 25, 20},
      // wholly to the right of the grid: unchanged
      {CPoint(780, 260), CPoint(799, 380), 0, 0, 40, 30},
      // less than one grid step wide: unchanged
      {CPoint(402, 260), CPoint(410, 380), 0, 0, 40, 30},
  };
  for (const Case& c : cases) {
    SetUp();
    host.invalidations = 0;
    Drag(c.from, {}, c.to);
    ExpectRange(c.c0, c.r0, c.c1, c.r1);
    EXPECT_EQ(host.invalidations, 1);  // repainted even when unchanged
  }
}

TEST_F(InputTest, IndicesTruncateTowardZero) {
  // A client area 4800 pixels wide (hw 2400), 100 pixels per step, cx 20, cy 15:
  // x -20.75 + 20 = -0.75 -> 0, 1.5 + 20 = 21.5 -> 21; y 0 + 15 -> 15, 3.5 + 15 = 18.5 -> 18.
  host.width = 4800;
  view.m_dScreenScale = 100.0;
  Drag(CPoint(2400 - 2075, 300), {}, CPoint(2400 + 150, 300 + 350));
  ExpectRange(0, 15, 21, 18);
}

// Four indices of 0 count as a wish for the whole grid, not as an empty band: the range 0 to 1
// grows back to 40 columns and 30 rows.
TEST_F(InputTest, BandMappingToAllZerosResetsTheRange) {
  view.m_nColMin = 0;
  view.m_nColMax = 1;
  view.m_nRowMin = 0;
  view.m_nRowMax = 1;
  view.m_dScreenScale = 100.0;
  // cx = cy = 0.5; corners at -0.5 and -0.4 steps give 0 for all four indices.
  Drag(CPoint(400 - 50, 300 - 50), {}, CPoint(400 - 40, 300 - 40));
  ExpectRange(0, 0, 40, 30);
}

TEST_F(InputTest, CropsNestAndADoubleClickRestoresTheWholeGrid) {
  Drag(CPoint(320, 260), {}, CPoint(480, 380));
  ExpectRange(15, 12, 25, 20);
  // cx = 20, cy = 16 now; the band covers -5..+5 and -4..+2 steps.
  Drag(CPoint(320, 236), {}, CPoint(480, 332));
  ExpectRange(15, 12, 25, 18);
  Drag(CPoint(400, 300), {}, CPoint(480, 380));
  // The crop to rows 12 to 18 put the centre at row 15, so y 380 maps to row 20. A crop can only
  // narrow the current range, so the last row stays 18.
  ExpectRange(20, 15, 25, 18);

  host.invalidations = 0;
  view.OnLButtonDblClk(0, CPoint(400, 300));
  ExpectRange(0, 0, 40, 30);
  EXPECT_EQ(host.invalidations, 1);
  // The double-click starts no drag; that is why the release after it has nothing to crop.
  EXPECT_FALSE(host.capture);
  // The release that follows the double-click finds no capture.
  view.OnLButtonUp(0, CPoint(400, 300));
  ExpectRange(0, 0, 40, 30);
  EXPECT_EQ(host.invalidations, 1);
}

TEST_F(InputTest, DoubleClickOnADocumentWithoutGrid) {
  doc.m_nCols = 0;
  doc.m_nRows = 0;
  view.OnLButtonDblClk(0, CPoint(1, 1));
  // The last index is the count less one, so an empty grid gives -1, below the first index.
  ExpectRange(0, 0, -1, -1);
}

TEST_F(InputTest, MoveAndReleaseOutsideADragOnlyGoToDefaultProcessing) {
  view.OnMouseMove(0, CPoint(10, 10));
  view.OnLButtonUp(0, CPoint(300, 300));
  EXPECT_TRUE(host.figures.empty());
  EXPECT_EQ(host.invalidations, 0);
  ExpectRange(0, 0, 40, 30);
}

TEST_F(InputTest, LostCaptureMidDragErasesTheBandWithoutACrop) {
  view.OnLButtonDown(0, CPoint(320, 260));
  view.OnMouseMove(0, CPoint(480, 380));
  host.capture = false;  // another window took the pointer
  view.OnCaptureChanged();
  // The third rectangle is the erasing one. No repaint follows a lost capture, so without it the
  // inverted outline would remain on the picture.
  ASSERT_EQ(host.figures.size(), 3u);
  EXPECT_EQ(host.figures[2].rect, CRect(320, 260, 480, 380));
  EXPECT_EQ(host.figures[2].rop2, R2_NOT);
  EXPECT_FALSE(host.clipped);
  EXPECT_EQ(host.openDCs, 0);
  // The release that follows belongs to no drag.
  view.OnLButtonUp(0, CPoint(480, 380));
  ExpectRange(0, 0, 40, 30);
  EXPECT_EQ(host.invalidations, 0);
  EXPECT_EQ(host.figures.size(), 3u);
}

// A host that reports the change of capture from inside ReleaseCapture, as a window system does.
class NotifyingHost : public FakeHost {
 public:
  void ReleaseCapture() override {
    // Capture is already gone when the view is told, and the call arrives while the view is still
    // inside its own button-up handler. The view must not mistake this for a drag taken away by
    // another window, or the band would be inverted twice and the crop lost.
    FakeHost::ReleaseCapture();
    if (pView) pView->OnCaptureChanged();
  }
  CVorlView* pView = nullptr;
};

TEST_F(InputTest, OwnReleaseIsNotTakenForALostCapture) {
  NotifyingHost notifying;
  notifying.pView = &view;
  view.m_pHost = &notifying;
  view.OnLButtonDown(0, CPoint(320, 260));
  view.OnMouseMove(0, CPoint(480, 380));
  view.OnLButtonUp(0, CPoint(480, 380));
  EXPECT_EQ(notifying.figures.size(), 3u);  // one erase, not two
  ExpectRange(15, 12, 25, 20);
}

// ---- overlays ----

TEST_F(InputTest, OverlayTogglesAndTheirCheckMarks) {
  struct Toggle {
    UINT nID;
    int bit;
  };
  for (Toggle t : {Toggle{ID_VIEW_BOX, LAYER_BOX}, Toggle{ID_VIEW_TITLE, LAYER_TITLE},
                   Toggle{ID_VIEW_LEGEND, LAYER_LEGEND}}) {
    view.m_nLayer = 7 | 0x40;  // an unknown bit stays as it is
    host.invalidations = 0;
    // All three overlays start switched on, so the first toggle clears the bit and its check mark
    // and the second sets them again.
    for (int expectedCheck : {0, 1}) {
      view.OnCmdMsg(t.nID, nullptr);
      EXPECT_EQ(view.m_nLayer, expectedCheck ? (7 | 0x40) : ((7 | 0x40) ^ t.bit));
      // The same entry point serves two purposes: with a null pointer it carries out the command,
      // with a CCmdUI it reports the command's state.
      CCmdUI ui;
      ui.m_nID = t.nID;
      ASSERT_TRUE(view.OnCmdMsg(t.nID, &ui));
      EXPECT_EQ(ui.m_nCheck, expectedCheck) << "command " << t.nID;
      EXPECT_TRUE(ui.m_bEnabled);
    }
    EXPECT_EQ(host.invalidations, 2);
  }
}

// ---- context menu ----

TEST_F(InputTest, RightClickShowsTheSettingsItemsAtThePointer) {
  view.OnRButtonDown(0, CPoint(30, 40));
  const std::vector<std::pair<UINT, CString>> expected = {
      {ID_SET_COLOR, "カラー(&C)"}, {ID_SET_MESH, "メッシュ(&M)"},  {ID_SET_CONTOUR, "コンタ(&C)"},
      {ID_SET_ANGLE, "回転(&R)"},   {ID_SET_SCALE, "スケール(&S)"}, {ID_SET_TITLE, "タイトル(&T)"}};
  ASSERT_EQ(host.menuItems.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(host.menuItems[i].nID, expected[i].first);
    EXPECT_EQ(host.menuItems[i].strText, expected[i].second);
  }
  // The menu is placed in screen coordinates: the click at (30, 40) plus the window's offset (100,
  // 50).
  EXPECT_EQ(host.menuPoint, CPoint(130, 90));
  EXPECT_EQ(host.menuForegroundsBefore, 1);
  EXPECT_EQ(host.invalidations, 0);  // dismissed: nothing chosen
}

TEST_F(InputTest, ChosenMenuItemArrivesAsACommand) {
  // Zooming in is not among the menu's items; it is used because its effect is easy to see, and it
  // shows that the returned number is dispatched like any other command.
  host.menuChoice = ID_ZOOM_IN;
  view.m_dZoom = 1.0;
  view.OnRButtonDown(0, CPoint(30, 40));
  EXPECT_EQ(view.m_dZoom, 1.25);
  EXPECT_EQ(host.invalidations, 1);
}

}  // namespace

// ---- rotation by dragging ----

struct RotateCase {
  const char* name;
  bool middle;  // the middle button; else the left with Shift
  double x0, y0;
  std::vector<CPoint> path;  // press at the first point, release at the last
  double x, y;               // the angles reached
};

class RotateDragTest : public InputTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateDragTest, HalfADegreePerPixelKeptIn0To360) {
  const RotateCase& c = GetParam();
  view.m_dAngleX = c.x0;
  view.m_dAngleY = c.y0;
  view.m_dAngleZ = 12.5;
  const CPoint first = c.path.front(), last = c.path.back();
  if (c.middle) view.OnMButtonDown(MK_MBUTTON, first);
  else view.OnLButtonDown(MK_LBUTTON | MK_SHIFT, first);
  EXPECT_TRUE(host.capture);
  EXPECT_FALSE(host.clipped);  // the pointer is not confined
  // The last point is left out of the moves and arrives with the release alone, so the release
  // itself has to apply the remaining motion. Paths of two points have no move at all.
  for (std::size_t i = 1; i + 1 < c.path.size(); ++i) view.OnMouseMove(0, c.path[i]);
  if (c.middle) view.OnMButtonUp(0, last);
  else view.OnLButtonUp(0, last);
  EXPECT_FALSE(host.capture);
  EXPECT_EQ(view.m_dAngleX, c.x);
  EXPECT_EQ(view.m_dAngleY, c.y);
  EXPECT_EQ(view.m_dAngleZ, 12.5);
  EXPECT_FALSE(view.m_bReducedGrid);
  EXPECT_TRUE(host.figures.empty());  // no band
  ExpectRange(0, 0, 40, 30);
}

// Motion to the right adds to Y and motion upward adds to X, half a degree a pixel. Unlike the
// keys, a drag keeps the remainder: 40 pixels down from 10 gives -10, stored as 350, and 1440
// pixels are 720 degrees, which leave 45 as it was. A result of 360 becomes 0, as in 337.5 plus
// 22.5.
INSTANTIATE_TEST_SUITE_P(
    Drags, RotateDragTest,
    ::testing::Values(
        // 45 px right: the Right key's step on Y; 45 px up: the Up key's on X.
        RotateCase{"MiddleRight45", true, 337.5, 45.0, {{100, 100}, {120, 100}, {145, 100}}, 337.5, 67.5},
        RotateCase{"MiddleUp45FromTheLastStep", true, 337.5, 45.0, {{100, 100}, {100, 55}}, 0.0, 45.0},
        RotateCase{"ShiftLeftDiagonal", false, 0.0, 0.0, {{100, 100}, {110, 90}, {145, 55}}, 22.5, 22.5},
        RotateCase{"DownBelowZeroWraps", true, 10.0, 0.0, {{100, 100}, {100, 140}}, 350.0, 0.0},
        RotateCase{"LeftBelowZeroWraps", false, 0.0, 0.5, {{100, 100}, {99, 100}}, 0.0, 0.0},
        RotateCase{"TwoTurnsAreNone", true, 337.5, 45.0, {{0, 0}, {700, 0}, {1440, 0}}, 337.5, 45.0},
        RotateCase{"OutAndBack", true, 12.25, 300.0, {{50, 50}, {400, -300}, {-20, 90}, {50, 50}}, 12.25, 300.0},
        RotateCase{"FromThe360AKeyLeaves", false, 360.0, 360.0, {{100, 100}, {101, 101}}, 359.5, 0.5}),
    [](const ::testing::TestParamInfo<RotateCase>& info) { return std::string(info.param.name); });

// On the key steps' grid; off it (350 from the Angle dialog) a key past 360 gives 0 while the
// drag keeps the remainder (12.5).
TEST_F(InputTest, DragOf45PixelsReachesTheAnglesOfTheArrowKeys) {
  // This second view has no document or host and serves as the reference for the key steps.
  CVorlView keys;
  // These starts are multiples of 22.5, where both ways of wrapping agree: from 337.5 the drag and
  // the key both end at 0.
  for (double start : {0.0, 22.5, 180.0, 337.5}) {
    SCOPED_TRACE(start);
    view.m_dAngleX = view.m_dAngleY = keys.m_dAngleX = keys.m_dAngleY = start;
    view.OnMButtonDown(MK_MBUTTON, CPoint(400, 300));
    view.OnMouseMove(MK_MBUTTON, CPoint(445, 300));  // right
    view.OnMouseMove(MK_MBUTTON, CPoint(445, 255));  // up
    view.OnMButtonUp(0, CPoint(445, 255));
    keys.OnKeyDown(VK_RIGHT, 1, 0);
    keys.OnKeyDown(VK_UP, 1, 0);
    EXPECT_EQ(view.m_dAngleX, keys.m_dAngleX);
    EXPECT_EQ(view.m_dAngleY, keys.m_dAngleY);
  }
}

TEST_F(InputTest, DragDrawsReducedPicturesAndTheReleaseTheFullOne) {
  view.OnMButtonDown(MK_MBUTTON, CPoint(100, 100));
  EXPECT_FALSE(view.m_bReducedGrid);
  EXPECT_EQ(host.invalidations, 0);
  view.OnMouseMove(MK_MBUTTON, CPoint(100, 100));  // no motion: no new picture
  EXPECT_EQ(host.invalidations, 0);
  view.OnMouseMove(MK_MBUTTON, CPoint(104, 100));
  // The coarse picture is switched on by the first real motion, not by the press, so a mere click
  // causes no repaint.
  EXPECT_TRUE(view.m_bReducedGrid);
  EXPECT_EQ(host.invalidations, 1);
  view.OnMouseMove(MK_MBUTTON, CPoint(104, 98));
  EXPECT_EQ(host.invalidations, 2);
  // A key during the drag keeps its step; the drag goes on from there.
  view.OnKeyDown(VK_RIGHT, 1, 0);
  EXPECT_EQ(view.m_dAngleY, 45.0 + 2.0 + 22.5);
  view.OnMouseMove(MK_MBUTTON, CPoint(106, 98));
  // Each move adds the distance from the previous pointer position. Working from the press point
  // instead would throw away the 22.5 that the key added in between.
  EXPECT_EQ(view.m_dAngleY, 45.0 + 2.0 + 22.5 + 1.0);
  EXPECT_EQ(host.invalidations, 4);
  view.OnMButtonUp(0, CPoint(106, 98));
  EXPECT_FALSE(view.m_bReducedGrid);
  EXPECT_EQ(host.invalidations, 5);  // the full picture
  EXPECT_FALSE(host.capture);
}

TEST_F(InputTest, ClickWithoutMotionChangesNothing) {
  view.OnMButtonDown(MK_MBUTTON, CPoint(100, 100));
  view.OnMButtonUp(0, CPoint(100, 100));
  // The Shift drag goes through the left button's handlers, which otherwise serve the band, so a
  // motionless click is checked there as well.
  view.OnLButtonDown(MK_LBUTTON | MK_SHIFT, CPoint(10, 10));
  view.OnLButtonUp(MK_SHIFT, CPoint(10, 10));
  EXPECT_EQ(view.m_dAngleX, 337.5);
  EXPECT_EQ(view.m_dAngleY, 45.0);
  EXPECT_EQ(host.invalidations, 0);
  EXPECT_FALSE(host.capture);
}

TEST_F(InputTest, OnlyTheButtonThatStartedTheDragEndsIt) {
  view.OnLButtonDown(MK_LBUTTON | MK_SHIFT, CPoint(100, 100));
  // A second button pressed during the drag must neither restart it nor take it over.
  view.OnMButtonDown(MK_MBUTTON | MK_LBUTTON, CPoint(100, 100));
  view.OnMButtonUp(MK_LBUTTON, CPoint(110, 100));
  EXPECT_TRUE(host.capture);
  view.OnMouseMove(MK_LBUTTON, CPoint(120, 100));
  // The 20 pixels from the press point make 10 degrees once: the middle button's press and release
  // neither lost nor doubled any motion. Shift is no longer reported with this move, so the kind
  // of drag is settled at the press.
  EXPECT_EQ(view.m_dAngleY, 55.0);
  view.OnLButtonUp(0, CPoint(120, 100));
  EXPECT_FALSE(host.capture);
  // A middle press during a band drag neither rotates nor ends the band.
  view.OnLButtonDown(MK_LBUTTON, CPoint(320, 260));
  view.OnMButtonDown(MK_MBUTTON | MK_LBUTTON, CPoint(330, 270));
  view.OnMouseMove(MK_LBUTTON | MK_MBUTTON, CPoint(480, 380));
  view.OnMButtonUp(MK_LBUTTON, CPoint(480, 380));
  EXPECT_EQ(view.m_dAngleY, 55.0);
  EXPECT_TRUE(host.capture);
  view.OnLButtonUp(0, CPoint(480, 380));
  ExpectRange(15, 12, 25, 20);
}

TEST_F(InputTest, LostCaptureMidRotationEndsWithTheFullPicture) {
  view.OnMButtonDown(MK_MBUTTON, CPoint(100, 100));
  view.OnMouseMove(MK_MBUTTON, CPoint(110, 100));
  // Counting from here separates the repaint caused by the lost capture from those of the move.
  const int before = host.invalidations;
  host.capture = false;  // another window took the pointer
  view.OnCaptureChanged();
  EXPECT_FALSE(view.m_bReducedGrid);
  EXPECT_EQ(host.invalidations, before + 1);
  EXPECT_TRUE(host.figures.empty());
  view.OnMouseMove(0, CPoint(200, 100));  // no drag any more
  view.OnMButtonUp(0, CPoint(200, 100));
  // The first 10 pixels gave 5 degrees; the 90 that came after the loss would have added 45 more.
  EXPECT_EQ(view.m_dAngleY, 50.0);
  EXPECT_EQ(host.invalidations, before + 1);
}

// ---- the wheel ----

struct WheelCase {
  const char* name;
  UINT flags;
  std::vector<int> deltas;
  double zoom, zScale;
  // Counts wheel messages that complete at least one notch, not the notches: 240 in one turn zooms
  // twice but repaints once.
  int repaints;
};

class WheelTest : public InputTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, WholeNotchesStepAsTheKeys) {
  const WheelCase& c = GetParam();
  view.m_dZoom = 1.0;
  view.m_dZScale = 1.0;
  for (int d : c.deltas) view.OnMouseWheel(c.flags, d, CPoint(5, 5));
  EXPECT_EQ(view.m_dZoom, c.zoom);
  EXPECT_EQ(view.m_dZScale, c.zScale);
  EXPECT_EQ(host.invalidations, c.repaints);
}

// A notch is 120 units. Smaller turns are saved up: 30, 30, 30 and 29 make 119, and the last 1
// completes the step. Three turns of 100 give a notch at 200 with 80 left, then another at 180. A
// turn the other way drops what was saved, so 60 and -60 in alternation never make a step. With
// Ctrl held the notch changes the value stretch instead of the zoom.
INSTANTIATE_TEST_SUITE_P(
    Turns, WheelTest,
    ::testing::Values(WheelCase{"NotchUpZoomsIn", 0, {120}, 1.25, 1.0, 1},
                      WheelCase{"NotchDownZoomsOut", 0, {-120}, 0.8, 1.0, 1},
                      WheelCase{"TwoNotchesInOneTurn", 0, {240}, 1.25 * 1.25, 1.0, 1},
                      WheelCase{"UpThenDownIsExact", 0, {120, -120}, 1.0, 1.0, 2},
                      WheelCase{"FractionsAddUp", 0, {30, 30, 30, 29, 1}, 1.25, 1.0, 1},
                      WheelCase{"RemainderKept", 0, {100, 100, 100}, 1.5625, 1.0, 2},
                      WheelCase{"ReversalDropsTheRest", 0, {60, -60, 60, -60}, 1.0, 1.0, 0},
                      WheelCase{"CtrlUpStretches", MK_CONTROL, {120}, 1.0, 1.5, 1},
                      WheelCase{"CtrlDownShrinks", MK_CONTROL, {-120}, 1.0, 0.6666666666666666, 1},
                      WheelCase{"CtrlUpThenDownIsExact", MK_CONTROL, {120, -120}, 1.0, 1.0, 2}),
    [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

TEST_F(InputTest, WheelNotchIsTheZoomCommand) {
  CVorlView cmd;
  // Neither start value is exact in binary, so the two views stay equal only if the wheel does the
  // same multiplications in the same order as the commands.
  view.m_dZoom = cmd.m_dZoom = 0.37;
  view.m_dZScale = cmd.m_dZScale = 0.021;
  for (int i = 0; i < 7; ++i) {
    view.OnMouseWheel(0, 120, CPoint());
    cmd.OnCmdMsg(ID_ZOOM_IN, nullptr);
    view.OnMouseWheel(MK_CONTROL, -120, CPoint());
    cmd.OnChar('/', 1, 0);
  }
  // Three notches in one message must equal three separate zoom-out commands, rounding included.
  view.OnMouseWheel(0, -360, CPoint());
  for (int i = 0; i < 3; ++i) cmd.OnCmdMsg(ID_ZOOM_OUT, nullptr);
  EXPECT_EQ(view.m_dZoom, cmd.m_dZoom);
  EXPECT_EQ(view.m_dZScale, cmd.m_dZScale);
}
