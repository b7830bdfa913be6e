/*
 * Sizes a grid of equal cells and places the children in it. CalcSize reports the width or height
 * the group wants, while ApplyLayout works out columns and rows from the constraint, aligns the
 * used block inside the group and sets each child's position and size. Both count cells through
 * the same two helpers.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {
namespace {
// Rounds up for positive b: 7 children in rows of 3 need 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

// How many cells of `cell` (plus spacing) fit in `space`; at least 1, at most `cap`.
int CellsThatFit(float space, float cell, float spacing, int cap) {
  // n cells need n * cell + (n - 1) * spacing, so one spacing is added to the space before
  // dividing. Space 320, cell 100 and spacing 10 give 330 / 110 = 3; the extra 0.001 keeps
  // rounding error from dropping that to 2.
  const float step = cell + spacing;
  if (!(step > 0) || !std::isfinite(space)) return cap;
  const float n = std::floor((space + spacing + 0.001f) / step);
  return std::clamp(static_cast<int>(std::clamp(n, 1.0f, static_cast<float>(cap))), 1, std::max(cap, 1));
}
}  // namespace

void GridLayoutGroup::SetConstraint(Constraint c, int count) {
  mConstraint = c;
  mConstraintCount = std::max(count, 1);
}

LayoutSizes GridLayoutGroup::CalcSize(int axis) const {
  const int n = static_cast<int>(LayoutChildren().size());
  LayoutSizes s;
  if (axis == 0) {
    int minCols = 1, prefCols = 1;
    if (mConstraint == Constraint::FixedColumnCount) {
      minCols = prefCols = mConstraintCount;
    } else if (mConstraint == Constraint::FixedRowCount) {
      minCols = prefCols = std::max(1, CeilDiv(n, mConstraintCount));
    } else {
      // Prefers a roughly square grid: 10 children ask for 4 columns, while the minimum stays at
      // 1.
      prefCols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    }
    // Each column is counted with a spacing after it, so the last one is taken off again.
    s.min = padding().horizontal() + (mCellSize.x + mSpacing.x) * static_cast<float>(minCols) - mSpacing.x;
    s.preferred =
        padding().horizontal() + (mCellSize.x + mSpacing.x) * static_cast<float>(prefCols) - mSpacing.x;
  } else {
    int rows = 1;
    if (mConstraint == Constraint::FixedColumnCount) {
      rows = std::max(1, CeilDiv(n, mConstraintCount));
    } else if (mConstraint == Constraint::FixedRowCount) {
      rows = mConstraintCount;
    } else {
      // The flexible row count depends on the group's current width, so the width must be settled
      // before the height is asked for.
      const int cols =
          CellsThatFit(OwnSize().x - padding().horizontal(), mCellSize.x, mSpacing.x, std::max(n, 1));
      rows = std::max(1, CeilDiv(n, cols));
    }
    s.min = s.preferred =
        padding().vertical() + (mCellSize.y + mSpacing.y) * static_cast<float>(rows) - mSpacing.y;
  }
  return s;
}

void GridLayoutGroup::ApplyLayout() {
  const std::vector<RectTransform*> children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const Vec2 size = OwnSize();

  int cellsX = 1, cellsY = 1;
  if (mConstraint == Constraint::FixedColumnCount) {
    cellsX = mConstraintCount;
    cellsY = CeilDiv(n, cellsX);
  } else if (mConstraint == Constraint::FixedRowCount) {
    cellsY = mConstraintCount;
    cellsX = CeilDiv(n, cellsY);
  } else {
    cellsX = CellsThatFit(size.x - padding().horizontal(), mCellSize.x, mSpacing.x, n);
    cellsY = CellsThatFit(size.y - padding().vertical(), mCellSize.y, mSpacing.y, n);
  }

  // Relies on the order of Corner: odd values are the right-hand corners, and 2 and above the
  // lower ones.
  const int cornerX = static_cast<int>(mStartCorner) % 2;
  const int cornerY = static_cast<int>(mStartCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (mStartAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Trims the grid to the cells in use, so alignment ignores empty rows and columns. Five
    // children with room for 3 by 4 cells, filled by rows, use 3 by 2.
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
  }
  const Vec2 required(
      static_cast<float>(actualX) * mCellSize.x + static_cast<float>(actualX - 1) * mSpacing.x,
      static_cast<float>(actualY) * mCellSize.y + static_cast<float>(actualY - 1) * mSpacing.y);
  const Vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));

  for (int i = 0; i < n; ++i) {
    int x, y;
    if (mStartAxis == Axis::Horizontal) {
      // With 3 per row, child 4 lands in column 1 of row 1.
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors the index for fills from the right: with 3 columns, 0 becomes 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform* c = children[static_cast<size_t>(i)];
    SetChildAlongAxis(c, 0, start.x + (mCellSize.x + mSpacing.x) * static_cast<float>(x), mCellSize.x);
    SetChildAlongAxis(c, 1, start.y + (mCellSize.y + mSpacing.y) * static_cast<float>(y), mCellSize.y);
  }
}

}  // namespace eng
