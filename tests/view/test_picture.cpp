// The picture commands of a view (save as a file, copy to the clipboard) against the headless
// export of the same state, and the view reset.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "dialogs/CFileDialog.h"
#include "doc/DocLoader.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"
#include "view/Export.h"
#include "draw_support.h"
#include "size_limit.h"

namespace {

using drawtest::Only;

// Reads in binary so that pictures compare byte for byte. A file that cannot be opened gives an
// empty string rather than an error, so callers check a size or the leading bytes before they
// trust a match.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A 31 x 21 grid file loaded as the open command loads it, in a view of 320 x 240 pixels.
struct PictureTest : ::testing::Test {
  // A folder of this process's own: other runs of the suite may work beside it.
  std::string dir = ::testing::TempDir() + "vorl_picture_" + std::to_string(::getpid()) + "/";
  // Built from dir, so it has to stay declared after it: members are initialised in the order of
  // declaration.
  std::string grid = dir + "hills.txt";
  // A pointer, because the view can only be made once SetUp has written the grid, and TearDown has
  // to destroy it before the folder goes.
  std::unique_ptr<drawtest::ViewFixture> f;

  void SetUp() override {
    EnsureGuiApplication();
    // Process ids come round again, so a folder of the same name may be left from a run that died.
    // The test of failed writes counts the files and needs an empty start.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream out(grid);
    for (int r = 0; r < 21; ++r) {
      // Column 0 holds the row number, since sin(0) is 0. Elsewhere the wave swings by up to 40
      // around it: row 0, column 16 is about -39.8.
      for (int c = 0; c < 31; ++c)
        out << (c ? "," : "") << std::sin(c * 0.3) * std::cos(r * 0.25) * 40 + r;
      out << '\n';
    }
    // Flushes the last rows to disk; the load on the next line would otherwise read a grid cut
    // short.
    out.close();
    f = std::make_unique<drawtest::ViewFixture>(LoadVorlDocument(grid), 320, 240);
    ASSERT_NE(f->doc->m_pData, nullptr);
    // Answers every box with OK and keeps its text for the test to examine. The hook holds this
    // fixture's address, so TearDown has to take it out again.
    AfxSetMessageBoxHook([this](const CString& text, UINT) {
      messages.push_back(text);
      return IDOK;
    });
  }
  // Runs after the test body has returned, when the locals captured by its file dialog hook are
  // already gone. Both hooks are cleared so that no later test can call into them.
  void TearDown() override {
    f.reset();
    std::filesystem::remove_all(dir);
    CFileDialog::SetHook({});
    AfxSetMessageBoxHook({});
  }

  // A state that uses every option of the export.
  void SetRichState() {
    CVorlView& v = f->view;
    v.m_dAngleX = 12.25, v.m_dAngleY = 300.0, v.m_dAngleZ = 7.5;
    v.m_dZoom = 1.3, v.m_dZScale = 0.45, v.m_dYScale = 1.2;
    // Cell indexes with the last one included. The whole grid is 0 to 30 by 0 to 20, so this crop
    // drops two columns and one row on each side.
    v.m_nColMin = 2, v.m_nRowMin = 1, v.m_nColMax = 28, v.m_nRowMax = 19;
    v.m_dZMin = -20, v.m_dZMax = 55;
    v.m_dContourMin = -10, v.m_dContourMax = 50, v.m_dContourPitch = 2.5;
    v.m_bContourColor = 1, v.m_nMeshFillStyle = FILL_FULLCOLOR, v.m_bMeshBorder = 0;
    v.m_nLayer = LAYER_BOX | LAYER_LEGEND | LAYER_TITLE;
    v.m_strTitle = "丘 hills", v.m_strAxisX = "east", v.m_strAxisY = "north", v.m_strAxisZ = "m";
    v.m_crFore = 0x203040, v.m_crBack = 0xF0E8E0, v.m_crContour = 0x00A000;
  }
  // The export options that describe the view's state, as the command line would give them.
  ExportOptions OptionsOf(const std::string& out) const {
    // Copies the state at the moment of the call, so a test makes its changes to the view first. A
    // view option added to the export has to be added here too, or the comparison runs with its
    // default.
    const CVorlView& v = f->view;
    ExportOptions o;
    o.out = out, o.file = grid, o.width = 320, o.height = 240;
    // The format follows from the extension of the output name. A fatal assertion cannot be used
    // in a function that returns a value, hence EXPECT.
    EXPECT_TRUE(ExportFormatOf(out, &o.format));
    o.angleX = v.m_dAngleX, o.angleY = v.m_dAngleY, o.angleZ = v.m_dAngleZ;
    o.zoom = v.m_dZoom, o.zScale = v.m_dZScale, o.yScale = v.m_dYScale;
    o.hasRange = true;
    o.colMin = v.m_nColMin, o.rowMin = v.m_nRowMin, o.colMax = v.m_nColMax, o.rowMax = v.m_nRowMax;
    o.zMin = v.m_dZMin, o.zMax = v.m_dZMax;
    o.contourMin = v.m_dContourMin, o.contourMax = v.m_dContourMax, o.contourPitch = v.m_dContourPitch;
    o.contourType = v.m_bContourColor, o.fill = v.m_nMeshFillStyle, o.border = v.m_bMeshBorder;
    o.layer = v.m_nLayer, o.title = v.m_strTitle;
    o.axisX = v.m_strAxisX, o.axisY = v.m_strAxisY, o.axisZ = v.m_strAxisZ;
    o.fore = v.m_crFore, o.back = v.m_crBack, o.contourColor = v.m_crContour;
    return o;
  }
  // RunExport gets the options and the grid's path but not the view, which makes its file an
  // independent reference for what SavePicture writes.
  std::string Export(const std::string& out) {
    std::ostringstream err;
    EXPECT_EQ(RunExport(OptionsOf(out), err), EXPORT_OK) << err.str();
    return Slurp(out);
  }

  std::vector<CString> messages;
};

TEST_F(PictureTest, SavedPictureIsTheExportOfTheSameState) {
  // The plain state has to come first: SetRichState changes the shared view and nothing sets it
  // back.
  for (bool rich : {false, true}) {
    SCOPED_TRACE(rich);
    if (rich) SetRichState();
    for (const char* ext : {"png", "svg"}) {
      SCOPED_TRACE(ext);
      const std::string saved = dir + "saved." + ext, exported = dir + "exported." + ext;
      ASSERT_TRUE(f->view.SavePicture(saved));
      const std::string bytes = Slurp(saved);
      // Keeps two missing or empty files from passing as equal pictures.
      ASSERT_GT(bytes.size(), 100u);
      // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files into the
      // log.
      EXPECT_TRUE(bytes == Export(exported));
    }
    // The capital extension also checks that the type is found whatever the case of the letters.
    ASSERT_TRUE(f->view.SavePicture(dir + "saved.PDF"));
    EXPECT_EQ(Slurp(dir + "saved.PDF").substr(0, 5), "%PDF-");
  }
  // The saved PNG has the client size; the view keeps its screen scale.
  EXPECT_EQ(QImage(QString::fromStdString(dir + "saved.png")).size(), QSize(320, 240));
}

TEST_F(PictureTest, ADragInProgressSavesTheFullPicture) {
  ASSERT_TRUE(f->view.SavePicture(dir + "before.png"));
  f->view.m_bReducedGrid = true;
  ASSERT_TRUE(f->view.SavePicture(dir + "during.png"));
  EXPECT_TRUE(Slurp(dir + "before.png") == Slurp(dir + "during.png"));
  // Saving must not end the drag: the flag is still set for the screen once the full picture is
  // written.
  EXPECT_TRUE(f->view.m_bReducedGrid);
}

TEST_F(PictureTest, FailedWriteLeavesNothingUnderTheName) {
  const std::string existing = dir + "keep.png";
  std::ofstream(existing) << "old";
  // Opening a pipe for writing normally blocks until someone reads it. Nobody does here, so a save
  // that merely tried to open it would hang the test instead of returning false.
  mkfifo((dir + "pipe.png").c_str(), 0600);
  std::filesystem::create_directory(dir + "folder.png");
  std::filesystem::create_symlink(grid, dir + "grid-link.png");
  for (const std::string& bad : {dir + "no/such/folder/x.png", dir + "folder.png", dir + "pipe.png",
                                 dir + "grid-link.png", grid + ".trace", dir + "no-extension"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(f->view.SavePicture(bad));
  }
  // A write cut short (the file size limit) keeps the old file under the name.
  SetRichState();
  {
    // The block confines the limit to this one save. The grid has 651 values of at least two bytes
    // each with their separators, so copying it further down would not fit into 512 bytes.
    FileSizeLimit limit(512);
    EXPECT_FALSE(f->view.SavePicture(existing));
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir + "pipe.png"));
  EXPECT_TRUE(std::filesystem::is_directory(dir + "folder.png"));
  EXPECT_FALSE(std::filesystem::exists(dir + "no-extension"));
  EXPECT_EQ(Slurp(existing), "old");
  // The grid (reached through a link, or by its own name with a picture's extension) is never
  // written.
  const std::string gridBytes = Slurp(grid);
  std::filesystem::copy_file(grid, dir + "copy.txt");
  EXPECT_FALSE(f->view.SavePicture(grid));
  EXPECT_EQ(Slurp(grid), gridBytes);
  // No temporary file is left in the folder.
  int files = 0;
  // The iterator does not descend into folder.png, but it does list hidden files, so a temporary
  // file with a leading dot would raise the count to 7.
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 6);  // grid, copy, keep.png, pipe.png, folder.png, grid-link.png
}

TEST_F(PictureTest, SaveCommandTakesTheTypeFromTheNameOrTheFilter) {
  // A known picture extension in the typed name wins over the filter: "e.png" with filter 3 stays
  // a PNG. Otherwise the filter, counted from 1, appends its own, so "f.txt" with filter 2 becomes
  // "f.txt.svg".
  struct Case {
    const char* typed;
    int filter;
    const char* written;
    const char* magic;
  } cases[] = {{"a", 1, "a.png", "\x89PNG"},     {"b", 2, "b.svg", "<?xml"},
               {"c", 3, "c.pdf", "%PDF"},        {"d.SVG", 1, "d.SVG", "<?xml"},
               {"e.png", 3, "e.png", "\x89PNG"}, {"f.txt", 2, "f.txt.svg", "<?xml"}};
  CString proposed;
  std::vector<CString> captions;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CFileDialog::SetHook([&](const CFileDialog& dlg, CString* name, int* index) {
      proposed = dlg.GetFileName();
      // The hook runs once per case; without this the list would grow to six times three captions.
      captions.clear();
      for (const auto& flt : dlg.GetFilters()) captions.push_back(flt.strCaption);
      *name = dir + c.typed;
      *index = c.filter;
      return IDOK;
    });
    f->view.OnCmdMsg(ID_FILE_SAVE_IMAGE, nullptr);
    // A file that was not written reads as empty and fails here as well.
    EXPECT_EQ(Slurp(dir + c.written).substr(0, std::strlen(c.magic)), c.magic);
  }
  // Holds what the last dialog proposed. It still comes from the grid's name, hills.txt, and not
  // from the picture saved just before.
  EXPECT_EQ(proposed, dir + "hills.png");
  EXPECT_EQ(captions, (std::vector<CString>{"PNG 画像 (*.png)", "SVG 画像 (*.svg)", "PDF ﾌｧｲﾙ (*.pdf)"}));
  EXPECT_TRUE(messages.empty());

  // Cancel writes nothing; a failure names the file.
  CFileDialog::SetHook([&](const CFileDialog&, CString* name, int*) {
    *name = dir + "cancelled.png";
    return IDCANCEL;
  });
  f->view.OnCmdMsg(ID_FILE_SAVE_IMAGE, nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir + "cancelled.png"));
  const std::string bad = dir + "missing/x.png";
  CFileDialog::SetHook([&](const CFileDialog&, CString* name, int*) {
    *name = bad;
    return IDOK;
  });
  f->view.OnCmdMsg(ID_FILE_SAVE_IMAGE, nullptr);
  // One message in total also shows that the cancelled dialog raised none. The assertion is fatal
  // because the next line reads the first element.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "ﾌｧｲﾙ " + bad + " に画像を書き込めませんでした。");
}

TEST_F(PictureTest, CopyPutsTheSavedPictureOnTheClipboard) {
  SetRichState();
  // An image left from earlier must not be able to stand in for the copy.
  QGuiApplication::clipboard()->clear();
  f->view.OnCmdMsg(ID_EDIT_COPY, nullptr);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_TRUE(f->view.SavePicture(dir + "saved.png"));
  const QImage saved(QString::fromStdString(dir + "saved.png"));
  ASSERT_EQ(copied.size(), QSize(320, 240));
  // The two images may arrive in different pixel formats, which would make them unequal whatever
  // they show, so both are brought to one format first.
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), saved.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PictureTest, HomeBringsBackANewViewOfTheGrid) {
  // A second view of the same file supplies the starting values, so the test does not have to
  // repeat those the view works out for itself.
  drawtest::ViewFixture fresh(LoadVorlDocument(grid), 320, 240);
  SetRichState();
  CVorlView& v = f->view;
  v.OnKeyDown(VK_HOME, 1, 0);
  EXPECT_EQ(v.m_dAngleX, fresh.view.m_dAngleX);
  EXPECT_EQ(v.m_dAngleY, fresh.view.m_dAngleY);
  EXPECT_EQ(v.m_dAngleZ, fresh.view.m_dAngleZ);
  EXPECT_EQ(v.m_dZoom, fresh.view.m_dZoom);
  EXPECT_EQ(v.m_dZScale, fresh.view.m_dZScale);
  EXPECT_EQ(v.m_dYScale, fresh.view.m_dYScale);
  EXPECT_EQ(v.m_nColMin, 0);
  EXPECT_EQ(v.m_nRowMin, 0);
  EXPECT_EQ(v.m_nColMax, 30);
  EXPECT_EQ(v.m_nRowMax, 20);
  // Bounds, contours, colours, fill and overlays are not part of the reset.
  EXPECT_EQ(v.m_dZMin, -20);
  EXPECT_EQ(v.m_dContourPitch, 2.5);
  EXPECT_EQ(v.m_nMeshFillStyle, FILL_FULLCOLOR);
  EXPECT_EQ(v.m_strTitle, "丘 hills");
  // With the rest set back as well, the pass is the new view's, call for call.
  v.m_dZMin = fresh.view.m_dZMin, v.m_dZMax = fresh.view.m_dZMax;
  v.m_dContourMin = fresh.view.m_dContourMin, v.m_dContourMax = fresh.view.m_dContourMax;
  v.m_dContourPitch = fresh.view.m_dContourPitch;
  v.m_nMeshFillStyle = fresh.view.m_nMeshFillStyle, v.m_bMeshBorder = fresh.view.m_bMeshBorder;
  v.m_nLayer = fresh.view.m_nLayer, v.m_strTitle = fresh.view.m_strTitle;
  v.m_strAxisX = fresh.view.m_strAxisX, v.m_strAxisY = fresh.view.m_strAxisY;
  v.m_strAxisZ = fresh.view.m_strAxisZ;
  v.m_crFore = fresh.view.m_crFore, v.m_crBack = fresh.view.m_crBack;
  v.m_crContour = fresh.view.m_crContour;
  EXPECT_EQ(f->Record(), fresh.Record());
  // The command does the same.
  v.m_dAngleX = 1, v.m_dZoom = 3, v.m_nColMin = 5;
  // The host counts from its creation, so only the difference tells that the command asks for
  // exactly one repaint.
  const int before = f->host.Invalidations();
  v.OnCmdMsg(ID_VIEW_RESET, nullptr);
  EXPECT_EQ(v.m_dAngleX, fresh.view.m_dAngleX);
  EXPECT_EQ(v.m_dZoom, 1.0);
  EXPECT_EQ(v.m_nColMin, 0);
  EXPECT_EQ(f->host.Invalidations(), before + 1);
}

}  // namespace
