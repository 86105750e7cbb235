#include "Menus.h"

namespace {
using M = CMenuResource;
const M kSep{0, nullptr, false, {}};

M Item(UINT id, const char* text, bool grayed = false) { return M{id, text, grayed, {}}; }
M Popup(const char* text, std::vector<M> items) { return M{0, text, false, std::move(items)}; }

const M& Menu128() {
  static const M m{0, "", false,
                   {Popup("ﾌｧｲﾙ(&F)", {Item(57601, "開く(&O)...\tCtrl+O"), kSep,
                                       Item(57606, "ﾌﾟﾘﾝﾀの設定(&R)..."), kSep,
                                       Item(57616, "最新のﾌｧｲﾙ", true), kSep, Item(57665, "終了(&X)")}),
                    Popup("表示(&V)", {Item(59392, "ﾂｰﾙ ﾊﾞｰ(&T)"), Item(59393, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)")}),
                    Popup("ﾍﾙﾌﾟ(&H)", {Item(57664, "ﾊﾞｰｼﾞｮﾝ情報(Vorl)(&A)...")})}};
  return m;
}

const M& Menu129() {
  static const M m{
      0, "", false,
      {Popup("ﾌｧｲﾙ(&F)", {Item(57601, "開く(&O)...\tCtrl+O"), Item(57602, "閉じる(&C)"), kSep,
                          Item(57607, "印刷(&P)...\tCtrl+P"), Item(57609, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"),
                          Item(32798, "画像として保存(&E)..."), Item(57634, "画像をｺﾋﾟｰ\tCtrl+C"),
                          Item(57606, "ﾌﾟﾘﾝﾀの設定(&R)..."), kSep, Item(57616, "最新のﾌｧｲﾙ", true),
                          kSep, Item(57665, "終了(&X)")}),
       Popup("表示(&V)",
             {Item(32779, "境界線(&B)"), Item(32782, "タイトル(&T)"), Item(32783, "凡例"), kSep,
              Item(59392, "ﾂｰﾙ ﾊﾞｰ(&T)"), Item(59393, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"), kSep,
              Popup("回転", {Item(32788, "X＋"), Item(32789, "X－"), Item(32790, "Y＋"),
                             Item(32791, "Y－")}),
              kSep, Item(32795, "拡大(&I)"), Item(32797, "縮小(&O)"), kSep,
              Item(32799, "ﾋﾞｭｰのﾘｾｯﾄ(&H)")}),
       Popup("設定(&S)", {Item(32771, "カラー(&C)"), Item(32777, "メッシュ(&M)"),
                          Item(32772, "コンタ(&C)"), Item(32775, "回転(&R)"),
                          Item(32784, "スケール(&S)"), Item(32785, "タイトル(&T)")}),
       Popup("ｳｨﾝﾄﾞｳ(&W)", {Item(57648, "新しいｳｨﾝﾄﾞｳを開く(&N)"), Item(57650, "重ねて表示(&C)"),
                            Item(57651, "並べて表示 上下(&T)"), Item(57652, "並べて表示 左右(&V)"),
                            Item(57649, "ｱｲｺﾝの整列(&A)")}),
       Popup("ﾍﾙﾌﾟ(&H)", {Item(57664, "ﾊﾞｰｼﾞｮﾝ情報(Vorl) (&A)...")})}};
  return m;
}
}  // namespace

const CMenuResource* CMenuResource::GetSubMenu(int pos) const {
  if (pos < 0 || pos >= int(children.size()) || !children[std::size_t(pos)].IsPopup()) return nullptr;
  return &children[std::size_t(pos)];
}

const CMenuResource* LoadMenuResource(UINT nID) {
  if (nID == IDR_MAINFRAME) return &Menu128();
  if (nID == IDR_VORLTYPE) return &Menu129();
  return nullptr;
}
