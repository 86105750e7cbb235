// The string table: a command's prompt and tooltip.
#include <gtest/gtest.h>

#include "res/Resource.h"
#include "res/Strings.h"

namespace {

TEST(Strings, PromptsAndTooltips) {
  EXPECT_EQ(GetCommandPrompt(ID_ZOOM_OUT), CString("縮小して表示"));
  EXPECT_EQ(GetCommandTooltip(ID_ZOOM_OUT), CString("縮小"));
  EXPECT_EQ(GetCommandPrompt(ID_ZOOM_IN), CString("拡大して表示"));
  EXPECT_EQ(GetCommandTooltip(ID_ZOOM_IN), CString("拡大"));
  EXPECT_EQ(GetCommandTooltip(ID_FILE_OPEN), CString("開く"));
  // The title toggle and the rotations have no string: empty prompt, no tooltip.
  for (UINT id : {ID_VIEW_TITLE, ID_ROTATE_XPLUS, ID_ROTATE_XMINUS, ID_ROTATE_YPLUS,
                  ID_ROTATE_YMINUS}) {
    EXPECT_EQ(GetCommandPrompt(id), CString()) << id;
    EXPECT_EQ(GetCommandTooltip(id), CString()) << id;
  }
  EXPECT_EQ(GetCommandTooltip(ID_FILE_MRU_FILE1), CString());
}

}  // namespace
