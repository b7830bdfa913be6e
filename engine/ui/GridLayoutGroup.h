#pragma once
// Children in a grid of equal cells, filled row by row (or column by column) from a corner.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis : uint8_t { Horizontal, Vertical };
  // Flexible fits as many cells per row (or column) as the group's size allows.
  enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize() const { return mCellSize; }
  void SetCellSize(Vec2 s) { mCellSize = s; }
  Vec2 spacing() const { return mSpacing; }
  void SetSpacing(Vec2 s) { mSpacing = s; }
  Corner startCorner() const { return mStartCorner; }
  void SetStartCorner(Corner c) { mStartCorner = c; }
  Axis startAxis() const { return mStartAxis; }
  void SetStartAxis(Axis a) { mStartAxis = a; }
  Constraint constraint() const { return mConstraint; }
  int constraintCount() const { return mConstraintCount; }
  void SetConstraint(Constraint c, int count = 2);  // count >= 1

  void ApplyLayout() override;
  LayoutSizes CalcSize(int axis) const override;

 private:
  Vec2 mCellSize{100, 100};
  Vec2 mSpacing{0, 0};
  Corner mStartCorner = Corner::UpperLeft;
  Axis mStartAxis = Axis::Horizontal;
  Constraint mConstraint = Constraint::Flexible;
  int mConstraintCount = 2;
};

}  // namespace eng
