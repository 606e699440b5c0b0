/*
 * Decodes JPEG data into Windows bitmaps and paints them in a control. LoadJpegResource finds the
 * bytes and hands them to LoadJpegFromMemory, which runs Decode and turns its error code into an
 * EJPEG or its bitmap into a TBitmap that owns the handle. TImage holds either a finished picture
 * or a function that makes one, which Picture() runs at the first paint or query.
 */
#include "vcl/image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace {

const wchar_t kImageClass[] = L"TImage";

// libjpeg's error manager and the place to jump back to: libjpeg must not end the program.
struct ErrorTrap {
    jpeg_error_mgr manager;  // first, so that libjpeg's pointer to it points to the trap
    std::jmp_buf jump;
};

// Kept by the caller, so that nothing the decoder changes is a local of the function that sets the jump.
struct Decoding {
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    HBITMAP bitmap = nullptr;
    int width      = 0;
    int height     = 0;
};

// The error manager is the trap's first member, so the pointer libjpeg holds can be cast back to
// the whole trap.
[[noreturn]] void JumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }
// libjpeg would otherwise print its messages to stderr. Mere warnings about damaged data pass
// silently and decoding goes on.
void DropMessage(j_common_ptr) {}

HBITMAP CreateTopDownDib(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize        = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth       = width;
    // A negative height puts the top row first in memory, the order in which libjpeg delivers
    // lines.
    info.bmiHeader.biHeight      = -height;
    info.bmiHeader.biPlanes      = 1;
    info.bmiHeader.biBitCount    = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Decodes into a new DIB section in the C way: libjpeg's errors jump back here,
// over no C++ object. Returns 0, or libjpeg's message code.
int Decode(const unsigned char* bytes, unsigned long size, Decoding* d) {
    d->info.err                    = jpeg_std_error(&d->trap.manager);
    d->trap.manager.error_exit     = JumpBack;
    d->trap.manager.output_message = DropMessage;
    // Returns 0 when the jump is set and 1 when JumpBack lands here. It must stand before the
    // first libjpeg call that can fail. The structure starts zeroed, so destroying it works even
    // if its creation failed.
    if (setjmp(d->trap.jump)) {
        jpeg_destroy_decompress(&d->info);
        if (d->bitmap) DeleteObject(d->bitmap);
        d->bitmap = nullptr;
        return d->trap.manager.msg_code;
    }
    jpeg_create_decompress(&d->info);
    jpeg_mem_src(&d->info, bytes, size);
    jpeg_read_header(&d->info, TRUE);
    // Four bytes per pixel in the order of a 32-bit DIB. It must follow jpeg_read_header, which
    // sets the default, and precede jpeg_start_decompress, which fixes the output size and format.
    d->info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&d->info);
    d->width   = static_cast<int>(d->info.output_width);
    d->height  = static_cast<int>(d->info.output_height);
    void* bits = nullptr;
    d->bitmap  = CreateTopDownDib(d->width, d->height, &bits);
    // Raised through libjpeg's own error path, so this failure gets the same cleanup as the
    // others.
    if (!d->bitmap) ERREXIT1(&d->info, JERR_OUT_OF_MEMORY, 0);
    while (d->info.output_scanline < d->info.output_height) {
        JSAMPROW row = static_cast<JSAMPLE*>(bits) + static_cast<size_t>(d->info.output_scanline) * d->width * 4;
        jpeg_read_scanlines(&d->info, &row, 1);
    }
    jpeg_finish_decompress(&d->info);
    jpeg_destroy_decompress(&d->info);
    return 0;
}

}  // namespace

// Takes over the handle, which the destructor deletes.
TBitmap::TBitmap(HBITMAP handle, int width, int height) : handle_(handle), width_(width), height_(height) {}

TBitmap::~TBitmap() { DeleteObject(handle_); }

std::unique_ptr<TBitmap> LoadJpegFromMemory(const void* bytes, size_t size) {
    auto decoding = std::make_unique<Decoding>();
    int error     = Decode(static_cast<const unsigned char*>(bytes), static_cast<unsigned long>(size), decoding.get());
    // Thrown only here, after Decode has returned, so that no exception has to pass through
    // libjpeg's C code.
    if (error) throw EJPEG("JPEG error #" + IntToStr(error));
    return std::make_unique<TBitmap>(decoding->bitmap, decoding->width, decoding->height);
}

std::unique_ptr<TBitmap> LoadJpegResource(const wchar_t* name) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, name, RT_RCDATA);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    if (!loaded) throw Exception("Resource " + FromWide(name) + " not found");
    // Resource memory belongs to the loaded module, so nothing is freed here.
    return LoadJpegFromMemory(LockResource(loaded), SizeofResource(module, resource));
}

TImage::TImage(TWinControl* parent, const char* name, TBounds bounds) : TControl(parent, name, bounds, {}) {
    CreateWindowOf(kImageClass, 0);
}

void TImage::PrepareWindowClass() { RegisterWindowClassOnce(kImageClass); }

void TImage::SetPicture(std::unique_ptr<TBitmap> picture) {
    // A maker left behind would replace this picture at the next call of Picture().
    make_    = nullptr;
    picture_ = std::move(picture);
    if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

void TImage::SetPicture(std::function<std::unique_ptr<TBitmap>()> make) {
    picture_ = nullptr;
    make_    = std::move(make);
    if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

const TBitmap* TImage::Picture() const {
    if (make_) {
        auto make = std::move(make_);
        // Cleared before the call, so the maker runs once at most: if it raises, the picture stays
        // empty and later paints do not try again.
        make_     = nullptr;
        picture_  = make();
    }
    return picture_.get();
}

LRESULT TImage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Paint covers the whole client area, so erasing first would only flicker.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(handle_, &paint);
            Paint(dc);
            EndPaint(handle_, &paint);
            return 0;
        }
        default:
            return DefaultProc(message, wParam, lParam);
    }
}

// The picture from the top left corner, the rest of the control in the window colour.
void TImage::Paint(HDC dc) {
    if (const TBitmap* picture = Picture()) {
        HDC memory  = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, picture->Handle());
        BitBlt(dc, 0, 0, picture->Width(), picture->Height(), memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        // Keeps the fill below off the picture just drawn; without a picture the fill covers
        // everything.
        ExcludeClipRect(dc, 0, 0, picture->Width(), picture->Height());
    }
    RECT client;
    GetClientRect(handle_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}
