// Headless export of grid files: pictures with known pixels, traces, and the refusals.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/SettingsStore.h"
#include "view/Export.h"
#include "size_limit.h"

namespace {

struct ExportFixture : ::testing::Test {
  // A folder of this test's own: runs side by side never share a file.
  QTemporaryDir tmp;
  std::string dir = tmp.path().toStdString() + "/";
  std::string grid = dir + "vorl_export_grid.txt";
  std::string settings = dir + "vorl_export_settings.ini";

  void SetUp() override {
    EnsureGuiApplication();
    // 3 x 3 points, all 1: a level surface.
    std::ofstream(grid) << "1,1,1\n1,1,1\n1,1,1\n";
    std::remove(settings.c_str());
    AfxGetSettings().SetFile(settings);
  }
  void TearDown() override { AfxGetSettings().SetReadOnly(true); }

  int Export(std::vector<std::string> args, std::string* err = nullptr) {
    ExportOptions o;
    std::string parseError;
    EXPECT_TRUE(ParseExportArgs(args, &o, &parseError)) << parseError;
    std::ostringstream msg;
    const int rc = RunExport(o, msg);
    if (err) *err = msg.str();
    return rc;
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(ExportFixture, PngPixels) {
  // Seen from above: the cells fill a square of 100 x 100 pixels in the middle of 200 x 100.
  const std::string out = dir + "vorl_export_a.png";
  const struct {
    const char* fill;
    QRgb middle;
  } cases[] = {{"2", qRgb(0, 0, 255)}, {"3", qRgb(0xDF, 0xDF, 0xDF)}, {"1", qRgb(0, 255, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    ASSERT_EQ(Export({out, "--size", "200x100", "--angles", "270,0,0", "--layer", "0", "--border",
                      "0", "--fill", c.fill, "--back", "0x00FF00", grid}),
              EXPORT_OK);
    const QImage img(QString::fromStdString(out));
    ASSERT_EQ(img.size(), QSize(200, 100));
    EXPECT_EQ(img.pixel(100, 50) & 0xFFFFFF, c.middle & 0xFFFFFF);
    EXPECT_EQ(img.pixel(75, 25) & 0xFFFFFF, c.middle & 0xFFFFFF);
    EXPECT_EQ(img.pixel(10, 50) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);   // background
    EXPECT_EQ(img.pixel(190, 90) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
  }
}

TEST_F(ExportFixture, PngOutlineInTheForegroundColour) {
  const std::string out = dir + "vorl_export_b.png";
  ASSERT_EQ(Export({out, "--size", "200x100", "--angles", "270,0,0", "--layer", "0", "--fore",
                    "0x0000FF", grid}),
            EXPORT_OK);
  const QImage img(QString::fromStdString(out));
  // The square's left edge (x = 50) is red, its inside white, beyond it white too.
  EXPECT_EQ(img.pixel(50, 50) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
  EXPECT_EQ(img.pixel(100, 25) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);  // the middle column
  EXPECT_EQ(img.pixel(75, 25) & 0xFFFFFF, qRgb(255, 255, 255) & 0xFFFFFF);
  EXPECT_EQ(img.pixel(20, 50) & 0xFFFFFF, qRgb(255, 255, 255) & 0xFFFFFF);
}

TEST_F(ExportFixture, TraceOfAScreenAndAPrintingPass) {
  const std::string out = dir + "vorl_export_c.trace";
  ASSERT_EQ(Export({out, "--size", "400x300", "--title", "T", grid}), EXPORT_OK);
  std::string t = Slurp(out);
  EXPECT_EQ(t.rfind("vorl-trace 1\npage 400 300 printing=0\nrect -201 151 201 -151", 0), 0u) << t;
  EXPECT_NE(t.find("status 4 \"V= 1.000\"\n"), std::string::npos);
  EXPECT_NE(t.find("\"T\"\n"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 11), "noclip\nend\n");

  ASSERT_EQ(Export({out, "--paper", "210x297", "--size", "400x300", grid}), EXPORT_OK);
  t = Slurp(out);
  EXPECT_EQ(t.rfind("vorl-trace 1\npage 400 300 printing=1\n", 0), 0u);
  EXPECT_NE(t.find("line -8400 -6300 8400 -6300 pen=#000080:5\n"), std::string::npos);
}

TEST_F(ExportFixture, VectorAndPaper) {
  const std::string svg = dir + "vorl_export_d.svg";
  const std::string pdf = dir + "vorl_export_d.pdf";
  ASSERT_EQ(Export({svg, "--fill", "2", grid}), EXPORT_OK);
  EXPECT_NE(Slurp(svg).find("<svg"), std::string::npos);
  ASSERT_EQ(Export({pdf, "--paper", "100x150", grid}), EXPORT_OK);
  EXPECT_EQ(Slurp(pdf).rfind("%PDF", 0), 0u);
}

TEST_F(ExportFixture, StoredPreferencesAppliedButNeverWritten) {
  AfxGetSettings().SetReadOnly(false);
  AfxGetSettings().WriteProfileInt("View", "MeshFilleStyle", 2);
  AfxGetSettings().Sync();
  const std::string before = Slurp(settings);
  const std::string gridBefore = Slurp(grid);
  const std::string out = dir + "vorl_export_e.trace";
  ASSERT_EQ(Export({out, grid}), EXPORT_OK);
  EXPECT_NE(Slurp(out).find("polygon pen=#000080:0 brush=#0000ff"), std::string::npos);
  AfxGetSettings().Sync();
  EXPECT_EQ(Slurp(settings), before);
  EXPECT_EQ(Slurp(grid), gridBefore);
  EXPECT_FALSE(AfxGetSettings().IsReadOnly());  // read-only only while the export ran
}

TEST_F(ExportFixture, Refusals) {
  std::string err;
  EXPECT_EQ(Export({dir + "x.png", dir + "no_such_grid.txt"}, &err), EXPORT_FAILED);
  EXPECT_EQ(err, "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。\n");
  EXPECT_EQ(Export({dir + "x.png", "--range", "0,0,3,2", grid}, &err), EXPORT_USAGE);
  EXPECT_NE(err.find("--range"), std::string::npos);
  EXPECT_EQ(Export({dir + "x.png", "--size", "0x10", grid}, &err), EXPORT_USAGE);
  EXPECT_NE(err.find("--size"), std::string::npos);
  EXPECT_EQ(Export({dir + "no_such_dir/x.trace", grid}, &err), EXPORT_FAILED);
  // A grid of too few cells opens without a grid: an empty picture, no range possible.
  std::ofstream(grid) << "1,2\n";
  EXPECT_EQ(Export({dir + "x.trace", grid}), EXPORT_OK);
  EXPECT_EQ(Slurp(dir + "x.trace"), "vorl-trace 1\npage 800 600 printing=0\nend\n");
  EXPECT_EQ(Export({dir + "x.trace", "--range", "0,0,1,0", grid}), EXPORT_USAGE);
}

TEST_F(ExportFixture, NeverWritesOverTheGrid) {
  // The grid itself, a symbolic link to it and a hard link to it.
  const std::string copy = dir + "vorl_export_grid.trace";
  const std::string sym = dir + "vorl_export_sym.trace";
  const std::string hard = dir + "vorl_export_hard.trace";
  std::ofstream(copy) << "1,2,3\n4,5,6\n";
  std::remove(sym.c_str());
  std::remove(hard.c_str());
  ASSERT_EQ(::symlink(copy.c_str(), sym.c_str()), 0);
  ASSERT_EQ(::link(copy.c_str(), hard.c_str()), 0);
  for (const std::string& out : {copy, sym, hard}) {
    std::string err;
    EXPECT_EQ(Export({out, copy}, &err), EXPORT_USAGE) << out;
    EXPECT_NE(err.find("is the grid file"), std::string::npos) << err;
    EXPECT_EQ(Slurp(copy), "1,2,3\n4,5,6\n");
  }
}

TEST_F(ExportFixture, AFailedWriteExitsOneNamingTheFile) {
  for (const char* ext : {".svg", ".pdf", ".png", ".trace"}) {
    SCOPED_TRACE(ext);
    // A link to a device that takes no byte.
    const std::string full = dir + "vorl_export_full" + ext;
    std::remove(full.c_str());
    ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
    std::string err;
    EXPECT_EQ(Export({full, grid}, &err), EXPORT_FAILED);
    EXPECT_NE(err.find("cannot write " + full), std::string::npos) << err;
    std::remove(full.c_str());
    // A write cut short by the file size limit: the old file stays under the name.
    const std::string out = dir + "vorl_export_short" + ext;
    std::ofstream(out) << "old";
    int rc;
    {
      FileSizeLimit limit(200);
      rc = Export({out, "--fill", "2", grid}, &err);
    }
    EXPECT_EQ(rc, EXPORT_FAILED);
    EXPECT_EQ(err, "cannot write " + out + "\n");
    EXPECT_EQ(Slurp(out), "old");
  }
}

// The streamed SVG draws what the PNG shows: a well-formed document whose rendering has the
// same colours at the same places.
TEST_F(ExportFixture, SvgPicture) {
  const std::string svg = dir + "vorl_export_f.svg";
  ASSERT_EQ(Export({svg, "--size", "200x100", "--angles", "270,0,0", "--layer", "0", "--border",
                    "0", "--fill", "2", "--back", "0x00FF00", "--title", "a<b&\"c\"", grid}),
            EXPORT_OK);
  const std::string text = Slurp(svg);
  QXmlStreamReader xml(QByteArray::fromStdString(text));
  QString title;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"title")
      title = xml.readElementText();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(title, "a<b&\"c\"");
  QSvgRenderer renderer(QByteArray::fromStdString(text));
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 200, 100));
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::black);
  {
    QPainter painter(&img);
    renderer.render(&painter);
  }
  EXPECT_EQ(img.pixel(100, 50) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);
  EXPECT_EQ(img.pixel(75, 25) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);
  EXPECT_EQ(img.pixel(10, 50) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
  EXPECT_EQ(img.pixel(190, 90) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
}

// A PDF page of more figures than the writer can hold is refused before anything is written;
// the same picture streams as SVG.
TEST_F(ExportFixture, PdfOfTooManyFiguresIsRefused) {
  // 30 x 30 points rising by 1000 a column and 30000 a row: at pitch 1 each cell crosses some
  // 31000 levels, about 26 million contour segments in all.
  const std::string steep = dir + "vorl_export_steep.txt";
  {
    std::ofstream g(steep);
    for (int r = 0; r < 30; ++r)
      for (int c = 0; c < 30; ++c) g << (r * 30 + c) * 1000 << (c == 29 ? '\n' : ' ');
  }
  const std::string pdf = dir + "vorl_export_h.pdf";
  std::ofstream(pdf) << "old";
  std::string err;
  EXPECT_EQ(Export({pdf, "--contour", "0,899000,1", steep}, &err), EXPORT_FAILED);
  EXPECT_NE(err.find("cannot write " + pdf + ": the picture has more than 16000000 figures"),
            std::string::npos)
      << err;
  EXPECT_EQ(Slurp(pdf), "old");
  std::remove(steep.c_str());
}

// Text that is not UTF-8 (a title option, a file name) reaches trace and picture as U+FFFD.
TEST_F(ExportFixture, BrokenUtf8BecomesReplacementCharacters) {
  const std::string trace = dir + "vorl_export_g.trace";
  ASSERT_EQ(Export({trace, "--title", "a\xff\xe3\x81z", grid}), EXPORT_OK);
  EXPECT_NE(Slurp(trace).find("\"a\xEF\xBF\xBD\xEF\xBF\xBDz\"\n"), std::string::npos);
  const std::string named = dir + "vorl_\xfe.txt";
  std::ofstream(named) << "1,2,3\n4,5,6\n";
  ASSERT_EQ(Export({trace, named}), EXPORT_OK);
  EXPECT_NE(Slurp(trace).find("\"vorl_\xEF\xBF\xBD.txt\"\n"), std::string::npos);
  const std::string svg = dir + "vorl_export_g.svg";
  ASSERT_EQ(Export({svg, "--title", "\xff\x01", named}), EXPORT_OK);
  const std::string text = Slurp(svg);
  EXPECT_NE(text.find("<title>\xEF\xBF\xBD\xEF\xBF\xBD</title>"), std::string::npos);
  QXmlStreamReader xml(QByteArray::fromStdString(text));
  while (!xml.atEnd()) xml.readNext();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  std::remove(named.c_str());
}

}  // namespace
