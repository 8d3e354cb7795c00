#pragma once

#include "Graphics.h"

#include <functional>
#include <memory>
#include <thread>

class QPagedPaintDevice;
class QPainter;

// Draws a job's pages onto a paged device (the printer) in a thread of its own, so
// that the caller builds the next page while this one is drawn and written. The
// device's painter lives in that thread from its start to its end, and the texts are
// drawn with that thread's own fonts. The steps wait in a short queue: a full queue
// holds the caller back, so the windows never show more than a few pages ahead of
// the printout. After a step or a page fails, the rest of the job is only taken off
// the queue.
class PageWriter {
public:
    // How the writer's thread draws one step, with that thread's fonts.
    using PaintStep = std::function<void(QPainter& painter, const DrawOp& op, ThreadFonts& fonts)>;
    // Starts the writer's thread on body; throws std::system_error when the system
    // refuses it, as std::thread does.
    using StartThread = std::function<std::thread(std::function<void()> body)>;

    // Steps that wait at most: a page is a copy of the page image and a new page, so
    // the caller stands at most eight pages ahead of the printout.
    static constexpr int StepsWaiting = 16;

    // An empty paint draws with PaintOp and the thread's fonts; an empty start runs a
    // std::thread.
    explicit PageWriter(QPagedPaintDevice& device, PaintStep paint = {}, StartThread start = {});
    ~PageWriter();  // drops what waits
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    // Starts the thread and the painter; false when either cannot start.
    bool Begin();

    void Draw(const DrawOp& op);
    void NewPage();

    // Whether a step drawn or a page started so far failed.
    bool Failed();

    // Draws what waits and ends the painter, which writes the job; false when a step
    // drawn or a page started failed, the job's last one included. With dropping set,
    // what waits is dropped instead, at once; the step being drawn is finished.
    bool Stop(bool dropping);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
