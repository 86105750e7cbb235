#include "Strings.h"

#include <cstring>

namespace {
struct Entry {
  UINT nID;
  const char* psz;
};

// Command strings hold "prompt\ntooltip".
constexpr Entry kStrings[] = {
    {128, "Vorl"},
    {129, "\nVorl\nVorl\n\n\nVorl.Document\nVorl Document"},
    {57344, "Vorl"},
    {57345, "ﾚﾃﾞｨ"},
    {57600, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {57601, "既存のﾌｧｲﾙを開く\n開く"},
    {57602, "作業中のﾌｧｲﾙを閉じる\n閉じる"},
    {57606, "ﾌﾟﾘﾝﾀ/印刷設定の変更\nﾌﾟﾘﾝﾀの設定"},
    {57607, "作業中のﾌｧｲﾙを印刷\n印刷"},
    {57609, "ﾌﾙｽｸﾘｰﾝで表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
    {32798, "作業中のﾋﾞｭｰの画像をﾌｧｲﾙに保存\n画像として保存"},
    {57634, "作業中のﾋﾞｭｰの画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ\n画像をｺﾋﾟｰ"},
    {57616, "指定のﾌｧｲﾙを開く"},
    {57617, "指定のﾌｧｲﾙを開く"},
    {57618, "指定のﾌｧｲﾙを開く"},
    {57619, "指定のﾌｧｲﾙを開く"},
    {57620, "指定のﾌｧｲﾙを開く"},
    {57665, "終了\n終了"},
    {32779, "境界線\n境界線"},
    {32783, "凡例\n凡例"},
    {59392, "ﾂｰﾙ ﾊﾞｰの表示/非表示\nﾂｰﾙ ﾊﾞｰの表示/非表示"},
    {59393, "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示/非表示"},
    {32795, "拡大して表示\n拡大"},
    {32797, "縮小して表示\n縮小"},
    {32799, "回転、拡大率、ｽｹｰﾙと表示範囲を開いたときの状態に戻す\nﾋﾞｭｰのﾘｾｯﾄ"},
    {32771, "描画に使用する色の設定\n色設定"},
    {32777, "メッシュの設定\nメッシュの設定"},
    {32772, "コンタの設定\nコンタの設定"},
    {32775, "回転\n回転"},
    {32784, "スケール\nスケール"},
    {32785, "タイトルの設定\nタイトルの設定"},
    {57648, "作業中のｳｨﾝﾄﾞｳを複写して表示\n新規ｳｨﾝﾄﾞｳ"},
    {57650, "ｳｨﾝﾄﾞｳを重ねて表示\n重ねて表示"},
    {57651, "ｳｨﾝﾄﾞｳを上下に並べて表示\n上下に並べて表示"},
    {57652, "ｳｨﾝﾄﾞｳを左右に並べて表示\n左右に並べて表示"},
    {57649, "ｳｨﾝﾄﾞｳの下部にｱｲｺﾝを整列\nｱｲｺﾝの整列"},
    {57664, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {59143, "X = XXX.XX"},
    {59144, "Y = XXX.XX"},
    {59145, "Z = XXX.XX"},
    {59146, "V = XX.XXX"},
    {59147, "Zoom = XX.XXXX"},
    {61440, "開く"},
    {61442, "All files (*)"},
    {61443, "Grid files (*.txt *.csv *.dat *.asc *.tif *.tiff *.nc *.grd *.hgt)"},
    {61700, "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。"},
    {61728,
     "ｼｽﾃﾑ ﾚｼﾞｽﾄﾘ ｴﾝﾄﾘは削除されています。また、INI ﾌｧｲﾙがある場合は、INI ﾌｧｲﾙも削除されました。"},
    {61729, "ﾌﾟﾘﾝﾀが見つかりません。印刷できませんでした。"},
    {61730, "印刷できませんでした。"},
    {200, "PNG 画像 (*.png)"},
    {201, "SVG 画像 (*.svg)"},
    {202, "PDF ﾌｧｲﾙ (*.pdf)"},
    {203, "ﾌｧｲﾙ %1 に画像を書き込めませんでした。"},
};
}  // namespace

const char* LoadResString(UINT nID) {
  for (const Entry& e : kStrings)
    if (e.nID == nID) return e.psz;
  return nullptr;
}

CString GetCommandPrompt(UINT nID) {
  const char* psz = LoadResString(nID);
  if (!psz) return {};
  const char* lf = std::strchr(psz, '\n');
  return lf ? CString(psz, std::size_t(lf - psz)) : CString(psz);
}

CString GetCommandTooltip(UINT nID) {
  const char* psz = LoadResString(nID);
  if (!psz) return {};
  const char* lf = std::strchr(psz, '\n');
  return lf ? CString(lf + 1) : CString();
}
