// The image control and JPEG pictures decoded with libjpeg.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "vcl/controls.h"

// A JPEG stream that cannot be decoded: "JPEG error #%d" with libjpeg's message code.
class EJPEG : public Exception {
public:
    using Exception::Exception;
};

// A picture held in a 32-bit top-down DIB section.
class TBitmap {
public:
    TBitmap(HBITMAP handle, int width, int height);
    ~TBitmap();
    TBitmap(const TBitmap&)            = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    HBITMAP Handle() const { return handle_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    HBITMAP handle_;
    int width_;
    int height_;
};

// Decodes a JPEG stream held in memory; raises EJPEG when it is not a picture libjpeg can read.
std::unique_ptr<TBitmap> LoadJpegFromMemory(const void* bytes, size_t size);
// Decodes the JPEG stream kept in the program as an RCDATA resource of that name.
std::unique_ptr<TBitmap> LoadJpegResource(const wchar_t* name);

// Shows a picture at its own size from the top left corner, cut off by the control.
class TImage : public TControl {
public:
    TImage(TWinControl* parent, const char* name, TBounds bounds);

    void SetPicture(std::unique_ptr<TBitmap> picture);
    // A picture made when it is first needed: painted or asked for.
    void SetPicture(std::function<std::unique_ptr<TBitmap>()> make);
    // The picture's size; 0 when there is none.
    int PictureWidth() const { return Picture() ? Picture()->Width() : 0; }
    int PictureHeight() const { return Picture() ? Picture()->Height() : 0; }
    const TBitmap* Picture() const;

protected:
    void PrepareWindowClass() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc);

    mutable std::unique_ptr<TBitmap> picture_;
    mutable std::function<std::unique_ptr<TBitmap>()> make_;
};
