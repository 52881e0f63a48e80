/*
 * Keeps one process-wide pointer to the live application and one set of GL attributes, and turns
 * the runner's notices into hook calls. A launch runs the attribute hook before the start-up hook;
 * background and foreground notices pass through a flag, so each hook runs once per change.
 */
#include "engine/app/Application.h"

#include "engine/io/WriteBehind.h"

#include <cassert>

namespace engine {

namespace {
Application* g_application = nullptr;
GLContextAttrs g_attrs;
} // namespace

Application::Application() {
    assert(g_application == nullptr && "one Application at a time");
    g_application = this;
}

Application::~Application() {
    if (g_application == this) {
        g_application = nullptr;
    }
}

Application* Application::shared() { return g_application; }

void Application::initGLContextAttrs() { setGLContextAttrs(GLContextAttrs{}); }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_attrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return g_attrs; }

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

void Application::enterBackground() {
    if (m_background) {
        return;
    }
    // Set before the hook, so a repeated notice arriving from inside the hook is ignored too.
    m_background = true;
    applicationDidEnterBackground();
    // A process in the background may be killed without notice: the stores go to disk now.
    (void)WriteBehind::flushAll();
}

void Application::enterForeground() {
    if (!m_background) {
        return;
    }
    m_background = false;
    applicationWillEnterForeground();
}

} // namespace engine
