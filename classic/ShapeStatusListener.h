#pragma once

class Shape;

/// Told by a piece about every change of its state; the tray listens to all its pieces. Not owned.
class ShapeStatusListener {
public:
    /// The piece was picked up.
    virtual void onShapePickedUp(Shape* shape) = 0;
    /// The piece finished its landing move on the board.
    virtual void onShapePlaced(Shape* shape) = 0;
    /// The piece starts moving into the holder.
    virtual void onShapeMovedToHolder(Shape* shape) = 0;
    /// The piece starts dropping back to its place.
    virtual void onShapeDropBack(Shape* shape) = 0;
    /// The piece turned, or went back to its built orientation.
    virtual void onShapeRotated(Shape* shape) = 0;

protected:
    ~ShapeStatusListener() = default;
};
