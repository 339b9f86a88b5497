/*
 * Copies each log entry's text into the lists until the destructor removes the observer, which
 * holds this object's address.
 */
#include "support/LogCapture.h"

LogCapture::LogCapture()
    : observer(Log::AddObserver([this](const Log::Entry& entry) {
          lines.push_back(entry.text);
          if (entry.severity >= Log::Severity::Error)
              errors.push_back(entry.text);
      })) {}

LogCapture::~LogCapture() {
    Log::RemoveObserver(observer);
}
