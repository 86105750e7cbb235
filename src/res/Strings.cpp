/*
 * Keeps the application's texts in one constant table and splits command texts into prompt and
 * tooltip. Both split functions go through LoadResString and cut at the first line feed, so they
 * must agree on that rule. LoadResString returns pointers to string literals, which are never
 * freed, while the other two return copies.
 */
#include "res/Strings.h"

#include <cstring>

#include "res/Resource.h"

namespace {
// One number with its text, in UTF-8.
struct Entry {
  UINT nID;
  const char* psz;
};

// Command strings hold "prompt\ntooltip".
constexpr Entry kStrings[] = {
    {IDR_MAINFRAME, "Vorl"},
    {IDR_VORLTYPE, "\nVorl\nVorl\n\n\nVorl.Document\nVorl Document"},
    {IDS_APP_TITLE, "Vorl"},
    {IDS_IDLEMESSAGE, "ﾚﾃﾞｨ"},
    {ID_FILE_NEW, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {ID_FILE_OPEN, "既存のﾌｧｲﾙを開く\n開く"},
    {ID_FILE_CLOSE, "作業中のﾌｧｲﾙを閉じる\n閉じる"},
    {ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀ/印刷設定の変更\nﾌﾟﾘﾝﾀの設定"},
    {ID_FILE_PRINT, "作業中のﾌｧｲﾙを印刷\n印刷"},
    {ID_FILE_PRINT_PREVIEW, "ﾌﾙｽｸﾘｰﾝで表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
    {ID_FILE_SAVE_IMAGE, "作業中のﾋﾞｭｰの画像をﾌｧｲﾙに保存\n画像として保存"},
    {ID_EDIT_COPY, "作業中のﾋﾞｭｰの画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ\n画像をｺﾋﾟｰ"},
    {ID_FILE_MRU_FILE1, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE2, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE3, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE4, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_LAST, "指定のﾌｧｲﾙを開く"},
    {ID_APP_EXIT, "終了\n終了"},
    {ID_VIEW_BOX, "境界線\n境界線"},
    {ID_VIEW_LEGEND, "凡例\n凡例"},
    {ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰの表示/非表示\nﾂｰﾙ ﾊﾞｰの表示/非表示"},
    {ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示/非表示"},
    {ID_ZOOM_IN, "拡大して表示\n拡大"},
    {ID_ZOOM_OUT, "縮小して表示\n縮小"},
    {ID_VIEW_RESET, "回転、拡大率、ｽｹｰﾙと表示範囲を開いたときの状態に戻す\nﾋﾞｭｰのﾘｾｯﾄ"},
    {ID_SET_COLOR, "描画に使用する色の設定\n色設定"},
    {ID_SET_MESH, "メッシュの設定\nメッシュの設定"},
    {ID_SET_CONTOUR, "コンタの設定\nコンタの設定"},
    {ID_SET_ANGLE, "回転\n回転"},
    {ID_SET_SCALE, "スケール\nスケール"},
    {ID_SET_TITLE, "タイトルの設定\nタイトルの設定"},
    {ID_WINDOW_NEW, "作業中のｳｨﾝﾄﾞｳを複写して表示\n新規ｳｨﾝﾄﾞｳ"},
    {ID_WINDOW_CASCADE, "ｳｨﾝﾄﾞｳを重ねて表示\n重ねて表示"},
    {ID_WINDOW_TILE_HORZ, "ｳｨﾝﾄﾞｳを上下に並べて表示\n上下に並べて表示"},
    {ID_WINDOW_TILE_VERT, "ｳｨﾝﾄﾞｳを左右に並べて表示\n左右に並べて表示"},
    {ID_WINDOW_ARRANGE, "ｳｨﾝﾄﾞｳの下部にｱｲｺﾝを整列\nｱｲｺﾝの整列"},
    {ID_APP_ABOUT, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {ID_INDICATOR_X, "X = XXX.XX"},
    {ID_INDICATOR_Y, "Y = XXX.XX"},
    {ID_INDICATOR_Z, "Z = XXX.XX"},
    {ID_INDICATOR_V, "V = XX.XXX"},
    {ID_INDICATOR_ZOOM, "Zoom = XX.XXXX"},
    {IDS_OPENFILE, "開く"},
    {IDS_ALLFILTER, "All files (*)"},
    {IDS_GRIDFILTER, "Grid files (*.txt *.csv *.dat *.asc *.tif *.tiff *.nc *.grd *.hgt)"},
    {IDP_FAILED_TO_OPEN_DOC, "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。"},
    {IDP_UNREGISTERED,
     "ｼｽﾃﾑ ﾚｼﾞｽﾄﾘ ｴﾝﾄﾘは削除されています。また、INI ﾌｧｲﾙがある場合は、INI ﾌｧｲﾙも削除されました。"},
    {IDP_NO_PRINTER, "ﾌﾟﾘﾝﾀが見つかりません。印刷できませんでした。"},
    {IDP_PRINT_FAILED, "印刷できませんでした。"},
    {IDS_FILTER_PNG, "PNG 画像 (*.png)"},
    {IDS_FILTER_SVG, "SVG 画像 (*.svg)"},
    {IDS_FILTER_PDF, "PDF ﾌｧｲﾙ (*.pdf)"},
    {IDP_FAILED_TO_SAVE_IMAGE, "ﾌｧｲﾙ %1 に画像を書き込めませんでした。"},
};
}  // namespace

// The first entry with the number wins, so a duplicate further down would have no effect.
const char* LoadResString(UINT nID) {
  for (const Entry& e : kStrings)
    if (e.nID == nID) return e.psz;
  return nullptr;
}

// A text without a line feed is all prompt: IDS_APP_TITLE gives "Vorl" here and an empty tooltip.
CString GetCommandPrompt(UINT nID) {
  const char* psz = LoadResString(nID);
  if (!psz) return {};
  // Searching by byte is correct in UTF-8, since no byte of a multi-byte character equals a line
  // feed.
  const char* lf = std::strchr(psz, '\n');
  // The length is in bytes, not characters: the prompt of ID_ZOOM_IN has 6 characters of 3 bytes
  // each, so 18 bytes are copied.
  return lf ? CString(psz, std::size_t(lf - psz)) : CString(psz);
}

CString GetCommandTooltip(UINT nID) {
  const char* psz = LoadResString(nID);
  if (!psz) return {};
  const char* lf = std::strchr(psz, '\n');
  // Takes everything after the first line feed, including any later ones, as in the IDR_VORLTYPE
  // text.
  return lf ? CString(lf + 1) : CString();
}
