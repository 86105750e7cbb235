/*
 * Builds the two menu bars as trees of a single node type and finds them by resource number. Item,
 * Popup and Bar only fill in nodes; whether a node is a command, a separator or a sub-menu follows
 * from its text and children. Each bar is built the first time LoadMenuResource asks for it and
 * then kept unchanged, so pointers from there and from GetSubMenu stay valid until the program
 * ends.
 */
#include "res/Menus.h"

#include "res/Resource.h"

namespace {
using M = CMenuResource;
// The null text is what makes this a separator; each use in a list is a copy.
const M kSep{0, nullptr, false, {}};

// The empty child list marks the node as a command. The key named after the tab is caption text
// only; the accelerator table holds the key itself, so change both together.
M Item(UINT id, const char* text, bool grayed = false) { return M{id, text, grayed, {}}; }
// The list must not be empty, or IsPopup is false and GetSubMenu answers null for this node.
M Popup(const char* text, std::vector<M> items) { return M{0, text, false, std::move(items)}; }

// The root's text is empty rather than null, so that IsSeparator stays false for it.
M Bar(std::vector<M> popups) { return M{0, "", false, std::move(popups)}; }

const M& MainFrameMenu() {
  static const M m = Bar({
      Popup("ﾌｧｲﾙ(&F)", {Item(ID_FILE_OPEN, "開く(&O)...\tCtrl+O"), kSep,
                          Item(ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀの設定(&R)..."), kSep,
                          Item(ID_FILE_MRU_FILE1, "最新のﾌｧｲﾙ", true), kSep,
                          Item(ID_APP_EXIT, "終了(&X)")}),
      Popup("表示(&V)", {Item(ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰ(&T)"),
                          Item(ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)")}),
      Popup("ﾍﾙﾌﾟ(&H)", {Item(ID_APP_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報(Vorl)(&A)...")}),
  });
  return m;
}

// Positions differ between the bars: the help menu is at 4 here and at 2 in the main-frame bar.
// Separators count too, so the rotation sub-menu is GetSubMenu(1)->GetSubMenu(7).
const M& DocumentMenu() {
  static const M m = Bar({
      Popup("ﾌｧｲﾙ(&F)", {Item(ID_FILE_OPEN, "開く(&O)...\tCtrl+O"),
                          Item(ID_FILE_CLOSE, "閉じる(&C)"), kSep,
                          Item(ID_FILE_PRINT, "印刷(&P)...\tCtrl+P"),
                          Item(ID_FILE_PRINT_PREVIEW, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"),
                          Item(ID_FILE_SAVE_IMAGE, "画像として保存(&E)..."),
                          Item(ID_EDIT_COPY, "画像をｺﾋﾟｰ\tCtrl+C"),
                          Item(ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀの設定(&R)..."), kSep,
                          Item(ID_FILE_MRU_FILE1, "最新のﾌｧｲﾙ", true), kSep,
                          Item(ID_APP_EXIT, "終了(&X)")}),
      Popup("表示(&V)", {Item(ID_VIEW_BOX, "境界線(&B)"), Item(ID_VIEW_TITLE, "タイトル(&T)"),
                          Item(ID_VIEW_LEGEND, "凡例"), kSep,
                          Item(ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰ(&T)"),
                          Item(ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"), kSep,
                          Popup("回転", {Item(ID_ROTATE_XPLUS, "X＋"),
                                         Item(ID_ROTATE_XMINUS, "X－"),
                                         Item(ID_ROTATE_YPLUS, "Y＋"),
                                         Item(ID_ROTATE_YMINUS, "Y－")}),
                          kSep, Item(ID_ZOOM_IN, "拡大(&I)"), Item(ID_ZOOM_OUT, "縮小(&O)"), kSep,
                          Item(ID_VIEW_RESET, "ﾋﾞｭｰのﾘｾｯﾄ(&H)")}),
      Popup("設定(&S)", {Item(ID_SET_COLOR, "カラー(&C)"), Item(ID_SET_MESH, "メッシュ(&M)"),
                          Item(ID_SET_CONTOUR, "コンタ(&C)"), Item(ID_SET_ANGLE, "回転(&R)"),
                          Item(ID_SET_SCALE, "スケール(&S)"), Item(ID_SET_TITLE, "タイトル(&T)")}),
      Popup("ｳｨﾝﾄﾞｳ(&W)", {Item(ID_WINDOW_NEW, "新しいｳｨﾝﾄﾞｳを開く(&N)"),
                            Item(ID_WINDOW_CASCADE, "重ねて表示(&C)"),
                            Item(ID_WINDOW_TILE_HORZ, "並べて表示 上下(&T)"),
                            Item(ID_WINDOW_TILE_VERT, "並べて表示 左右(&V)"),
                            Item(ID_WINDOW_ARRANGE, "ｱｲｺﾝの整列(&A)")}),
      Popup("ﾍﾙﾌﾟ(&H)", {Item(ID_APP_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報(Vorl) (&A)...")}),
  });
  return m;
}
}  // namespace

const CMenuResource* CMenuResource::GetSubMenu(int pos) const {
  // The range is tested before the element is touched. A valid position holding a command or a
  // separator also gives null.
  if (pos < 0 || pos >= int(children.size()) || !children[std::size_t(pos)].IsPopup())
    return nullptr;
  return &children[std::size_t(pos)];
}

const CMenuResource* LoadMenuResource(UINT nID) {
  if (nID == IDR_MAINFRAME) return &MainFrameMenu();
  if (nID == IDR_VORLTYPE) return &DocumentMenu();
  return nullptr;
}
