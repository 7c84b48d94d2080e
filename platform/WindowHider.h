#pragma once

// A window that CWindowHider can hide: the GUI implements it over its real
// window; tests use a double.
class IHideable {
public:
    virtual ~IHideable() = default;
    // Whether the window object has a real window.
    virtual bool HasWindow() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void Show(bool show) = 0;
};

// Hides a window for as long as at least one hider for it exists, so a window
// that is rebuilt does not flicker. Nested and overlapping hiders for the same
// window are counted in one program-wide table; the last one to go shows the
// window (also when it was hidden before the first hider came).
class CWindowHider {
public:
    explicit CWindowHider(IHideable* window);
    ~CWindowHider();
    CWindowHider(const CWindowHider&) = delete;
    CWindowHider& operator=(const CWindowHider&) = delete;

    // The number of hiders of the window beyond the first (-1: none).
    static int GetHideCount(const IHideable* window);

private:
    IHideable* window_;
};
