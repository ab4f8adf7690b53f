#pragma once
// A world component that answers presses on its object's 2D collider: the event system calls
// OnMouseDown on every such component of the object whose collider is hit first under a finger
// that goes down (through the main camera), whatever the interface shows over it.
class IMouseDownHandler {
public:
    virtual ~IMouseDownHandler() = default;
    virtual void OnMouseDown() = 0;
};
