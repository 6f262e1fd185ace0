#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "game/Flights.h"
#include "game/GameState.h"
#include "game/LevelGenerator.h"
#include "game/PlayAids.h"
#include "ui/BoardRenderer.h"
#include "ui/SharpnessCheck.h"
#include "ui/TestPictures.h"

namespace braxo {
namespace {

using testing::kBackground;
using testing::kBurst;
using testing::kLevelPicture;
using testing::kNormalTile;
using testing::kSelectedTile;

class BoardRendererTest : public ::testing::Test {
 protected:
  BoardRendererTest()
      : pictures_(test_pictures_.Root()),
        image_(kBoardImageWidth, kBoardImageHeight, QImage::Format_RGB32) {}

  QColor At(int x, int y) const { return image_.pixelColor(x, y); }

  testing::TestPictures test_pictures_;
  PictureStore pictures_;
  // What a new game on level 1 of mode Normal shows.
  Board board_;
  BoardCell selection_;
  Flights flights_;
  GameStatus status_;
  QImage image_;
};

TEST_F(BoardRendererTest, EmptyBoardShowsTheFrameAndTheWholeLevelPicture) {
  RenderBoard(image_, board_, selection_, status_, pictures_);
  EXPECT_EQ(At(29, 29), kBackground);        // outside the frame: the background
  EXPECT_EQ(At(30, 30), QColor(Qt::white));  // the frame's outer corner
  EXPECT_EQ(At(35, 35), QColor(Qt::black));  // its sunken inner rim
  EXPECT_EQ(At(30, 394), QColor(Qt::white));
  EXPECT_EQ(At(31, 394), QColor(Qt::black));
  EXPECT_EQ(At(37, 37), kLevelPicture);  // the level picture's corner
  EXPECT_EQ(At(456, 386), kLevelPicture);
  EXPECT_NE(At(457, 387), kLevelPicture);
}

TEST_F(BoardRendererTest, TilesSitAtTheirCellsCorner) {
  board_.SetCode({1, 1, 1}, "s1");
  board_.SetCode({3, 1, 1}, "o0");
  board_.SetCode({1, 5, 6}, "x4");
  RenderBoard(image_, board_, selection_, status_, pictures_);
  // Layer 3 (1, 1) at (5, 5) covers layer 1 (1, 1) at (23, 23) in part.
  EXPECT_EQ(At(5, 5), kNormalTile);
  EXPECT_NE(At(4, 4), kNormalTile);
  EXPECT_EQ(At(88, 88), kNormalTile);    // layer 3 ends at 5 + 83
  EXPECT_EQ(At(106, 106), kNormalTile);  // layer 1's overhang: 23 + 83
  EXPECT_NE(At(107, 107), kNormalTile);
  EXPECT_EQ(At(373, 303), kNormalTile);
  EXPECT_EQ(At(372, 302), kLevelPicture);
}

TEST_F(BoardRendererTest, ExactlyTheSelectedTileShowsItsSelectedPicture) {
  board_.SetCode({1, 1, 1}, "s1");
  board_.SetCode({1, 3, 1}, "s1");
  board_.SetCode({1, 5, 1}, "r2");
  auto selected_corners = [&] {
    int n = 0;
    for (int row : {1, 3, 5}) {
      const CellRect& r = board_.Rect({1, row, 1});
      n += At(r.left + 40, r.top + 40) == kSelectedTile;
    }
    return n;
  };
  RenderBoard(image_, board_, selection_, status_, pictures_);
  EXPECT_EQ(selected_corners(), 0);
  selection_ = {1, 3, 1};
  RenderBoard(image_, board_, selection_, status_, pictures_);
  EXPECT_EQ(selected_corners(), 1);
  EXPECT_EQ(At(23 + 40, 163 + 40), kSelectedTile);
}

TEST_F(BoardRendererTest, BurstsEmptyTheirCellsAtStepTenAndEndIdle) {
  // The bursts drawn through the same painter the window uses.
  struct Painter : BurstPainter {
    QImage& image;
    const Board& board;
    const GameStatus& status;
    PictureStore& pictures;
    Painter(QImage& i, const Board& b, const GameStatus& s, PictureStore& p)
        : image(i), board(b), status(s), pictures(p) {}
    void RenderBoard() override { braxo::RenderBoard(image, board, BoardCell{}, status, pictures); }
    void DrawBurst(int frame, int x, int y) override {
      braxo::DrawBurst(image, frame, x, y, pictures);
    }
  } painter(image_, board_, status_, pictures_);
  board_.SetCode({1, 3, 1}, "s1");
  board_.SetCode({1, 3, 6}, "s1");
  flights_.Enter(8, 118, {1, 3, 1}, board_);
  flights_.Enter(361, 123, {1, 3, 6}, board_);
  for (int step = 1; step <= 26; ++step) {
    ASSERT_TRUE(flights_.Step(board_, painter));
    EXPECT_EQ(board_.HasTile({1, 3, 1}), step < 10) << step;
    // On step 10 the second cell's repaint covers the first burst for one frame.
    if (step < 26 && step != 10) {
      EXPECT_EQ(At(8, 118), kBurst) << step;
    }
  }
  EXPECT_FALSE(flights_.AnyActive());
  // The final repaint removed the last burst: only board and frame remain.
  EXPECT_NE(At(20, 130), kBurst);
  EXPECT_EQ(At(60, 200), kLevelPicture);
}

// The colour of a tile picture drawn dimmed: black at kBlockedTileShade over
// the tile's own pixels.
bool IsDimmedTile(const QColor& colour) {
  const int expected = kNormalTile.red() * (255 - kBlockedTileShade) / 255;
  return std::abs(colour.red() - expected) <= 2 && colour.green() == 0 && colour.blue() == 0;
}

TEST_F(BoardRendererTest, FreeTileMarksFollowTheFreeTileRule) {
  std::vector<std::pair<std::string, Board>> boards;
  const auto add = [&](const char* label, const std::string& text) {
    Board board;
    ASSERT_TRUE(board.FromText(text));
    boards.emplace_back(label, board);
  };
  const std::string empty_rows = ".. .. .. .. .. ..\n.. .. .. .. .. ..\n.. .. .. .. .. ..\n";
  add("a row of three: the middle one is held",
      "s1 s2 s3 .. .. ..\n.. .. .. .. .. ..\n" + empty_rows);
  add("a full row: only the ends", "s1 s2 s3 s4 r1 r2\n.. .. .. .. .. ..\n" + empty_rows);
  add("a tile under another is held, the one on top is free",
      ".. .. .. .. .. ..\nk1 k2 k3 k4 .. ..\n" + empty_rows + "\n" +
          ".. .. .. .. .. ..\n.. k2 .. .. .. ..\n" + empty_rows);
  FixedRandom random(11);
  for (int level = 1; level <= kLevelCount; ++level) {
    Board board;
    GenerateLevel(level, board, random);
    boards.emplace_back("a dealt level " + std::to_string(level), board);
  }
  BoardOverlay marks;
  marks.mark_free_tiles = true;
  for (const auto& [label, board] : boards) {
    SCOPED_TRACE(label);
    RenderBoard(image_, board, marks, status_, pictures_);
    int dimmed = 0;
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const BoardCell top = StackTop(board, r, c);
        if (top.IsNone()) continue;
        // The middle of a tile on top of its stack shows its own picture.
        const CellRect& rect = board.Rect(top);
        const QColor colour = At(rect.left + 40, rect.top + 40);
        if (board.IsTileFree(top)) {
          EXPECT_EQ(colour, kNormalTile) << top.layer << top.row << top.column;
        } else {
          EXPECT_TRUE(IsDimmedTile(colour)) << top.layer << top.row << top.column;
          ++dimmed;
        }
      }
    }
    EXPECT_GT(dimmed, 0);
    // Without the marks every tile keeps its colour.
    RenderBoard(image_, board, BoardOverlay{}, status_, pictures_);
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        if (const BoardCell top = StackTop(board, r, c); !top.IsNone()) {
          EXPECT_EQ(At(board.Rect(top).left + 40, board.Rect(top).top + 40), kNormalTile);
        }
      }
    }
  }
}

TEST_F(BoardRendererTest, PausePanelHidesEveryTileAndThePicture) {
  FixedRandom random(3);
  GenerateLevel(5, board_, random);
  BoardOverlay overlay;
  overlay.paused = true;
  overlay.pause_title = "Paused";
  overlay.pause_hint = "Click or press a key to go on";
  overlay.selection = {3, 1, 1};
  RenderBoard(image_, board_, overlay, status_, pictures_);
  int panel = 0;
  for (int y = 0; y < kBoardImageHeight; ++y) {
    for (int x = 0; x < kBoardImageWidth; ++x) {
      const QColor colour = At(x, y);
      ASSERT_NE(colour, kNormalTile) << x << "," << y;
      ASSERT_NE(colour, kSelectedTile) << x << "," << y;
      ASSERT_NE(colour, kLevelPicture) << x << "," << y;
      panel += colour == kPausePanelColour;
    }
  }
  EXPECT_GT(panel, 420 * 350 / 2);  // the panel, less its lettering
  EXPECT_EQ(At(40, 40), kPausePanelColour);
  EXPECT_EQ(At(30, 30), QColor(Qt::white));  // the frame stays
}

TEST_F(BoardRendererTest, FocusHintShakeAndMessageDrawOverTheBoard) {
  board_.SetCode({1, 1, 1}, "s1");
  board_.SetCode({1, 1, 6}, "s1");
  board_.SetCode({1, 3, 3}, "r1");
  const CellRect& a = board_.Rect({1, 1, 1});
  const CellRect& b = board_.Rect({1, 1, 6});
  const CellRect& c = board_.Rect({1, 3, 3});
  BoardOverlay overlay;
  overlay.focus = {1, 3, 3};
  overlay.hint = TilePair{{1, 1, 1}, {1, 1, 6}};
  RenderBoard(image_, board_, overlay, status_, pictures_);
  EXPECT_EQ(At(c.left + 2, c.top + 40), kFocusColour);
  EXPECT_EQ(At(a.left + 2, a.top + 40), kHintColour);
  EXPECT_EQ(At(b.left + 2, b.top + 40), kHintColour);
  EXPECT_EQ(At(c.left + 40, c.top + 40), kNormalTile);  // inside the frame: the tile

  // A focus on a stack with no tile draws nothing.
  overlay = BoardOverlay{};
  overlay.focus = {1, 4, 4};
  RenderBoard(image_, board_, overlay, status_, pictures_);
  EXPECT_EQ(At(board_.Rect({1, 4, 4}).left + 2, board_.Rect({1, 4, 4}).top + 40), kLevelPicture);

  // The shaken tile is drawn to the side.
  overlay = BoardOverlay{};
  overlay.shaken = {1, 3, 3};
  overlay.shake_offset = 4;
  RenderBoard(image_, board_, overlay, status_, pictures_);
  EXPECT_EQ(At(c.left + 1, c.top + 40), kLevelPicture);
  EXPECT_EQ(At(c.left + kTileSize + 2, c.top + 40), kNormalTile);

  // A message covers the middle of the picture with its plate.
  overlay = BoardOverlay{};
  RenderBoard(image_, board_, overlay, status_, pictures_);
  EXPECT_EQ(At(60, 212), kLevelPicture);
  overlay.message = {"Level 1 cleared: click to go on"};
  RenderBoard(image_, board_, overlay, status_, pictures_);
  const QColor plate = At(60, 212);
  EXPECT_LT(plate.red() + plate.green() + plate.blue(), 60) << plate.name().toStdString();
  EXPECT_EQ(At(60, 60), kNormalTile);  // the tiles away from the plate stay
}

}  // namespace
}  // namespace braxo

namespace braxo {
namespace {

TEST(BoardSharpnessTest, TheBoardAt2xHoldsMoreDetailThanThe1xBoardEnlarged) {
  // The game's own art, which has each tile at 1x, 2x and 3x.
  PictureStore pictures(QStringLiteral(":/assets"));
  ASSERT_TRUE(pictures.Has("GKSun1@2x"));
  Board board;
  const char* codes[] = {"s1", "r2", "k3", "s4", "r1", "k2", "o0", "s3", "r4", "k4", "s2", "r3"};
  std::vector<QRect> tiles;  // the tiles' design rectangles, their faces and sides
  int next = 0;
  for (int row = 1; row <= 2; ++row) {
    for (int column = 1; column <= 6; ++column) {
      const BoardCell cell{1, row, column};
      board.SetCode(cell, codes[next++]);
      const CellRect& r = board.Rect(cell);
      tiles.emplace_back(r.left, r.top, kTileSize, kTileSize);
    }
  }
  GameStatus status;
  QImage design(kBoardImageWidth, kBoardImageHeight, QImage::Format_RGB32);
  RenderBoard(design, board, BoardCell{}, status, pictures);
  QImage fine(kBoardImageWidth * 2, kBoardImageHeight * 2, QImage::Format_RGB32);
  fine.setDevicePixelRatio(2);
  RenderBoard(fine, board, BoardCell{}, status, pictures);

  const testing::SharpnessComparison comparison = testing::CompareWithEnlarged(design, fine, tiles);
  ASSERT_GT(comparison.blurred, 0);
  // Measured 2.5 with the game's art, and 1.0 when the 1x tiles are enlarged instead.
  EXPECT_GT(comparison.sharp / comparison.blurred, 1.5)
      << comparison.sharp << " / " << comparison.blurred;
  // The same picture, not another one: the 2x board brought down to 1x is
  // close to the 1x board everywhere on the tiles.
  EXPECT_LT(comparison.mean_difference, 12.0);
}

TEST(BoardSharpnessTest, TheLevelPictureOnTheBoardAt2xHoldsMoreDetailThanAt1xEnlarged) {
  // The game's own art, which has each level picture at 1x, 2x and 3x: an
  // empty board shows the whole picture inside the frame.
  PictureStore pictures(QStringLiteral(":/assets"));
  ASSERT_TRUE(pictures.Has("Level3_5@2x"));
  const Board board;
  const CellRect& first = board.Rect({1, 1, 1});
  const std::vector<QRect> level_picture = {QRect(first.left + 14, first.top + 14, 420, 350)};
  GameStatus status;
  status.mode = GameMode::kSuper;
  status.level = 5;
  QImage design(kBoardImageWidth, kBoardImageHeight, QImage::Format_RGB32);
  RenderBoard(design, board, BoardCell{}, status, pictures);
  QImage fine(kBoardImageWidth * 2, kBoardImageHeight * 2, QImage::Format_RGB32);
  fine.setDevicePixelRatio(2);
  RenderBoard(fine, board, BoardCell{}, status, pictures);

  const testing::SharpnessComparison comparison =
      testing::CompareWithEnlarged(design, fine, level_picture);
  ASSERT_GT(comparison.blurred, 0);
  // Measured 2.6 with the game's art.
  EXPECT_GT(comparison.sharp / comparison.blurred, 1.5)
      << comparison.sharp << " / " << comparison.blurred;
  // The picture at 2x lies where the 1x one does, at its design size.
  EXPECT_LT(comparison.mean_difference, 12.0);
}

}  // namespace
}  // namespace braxo
