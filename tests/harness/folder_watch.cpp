/*
 * Holds one inotify descriptor: Start opens it, the kernel queues changes from then on, Events
 * empties the queue, and the destructor closes it.
 */
#include "tests/harness/folder_watch.h"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

bool FolderWatch::Start(const std::filesystem::path& folder, std::string* why) {
  fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0 || inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
    *why = "cannot watch " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::vector<FolderEvent> FolderWatch::Events() {
  std::vector<FolderEvent> events;
  alignas(inotify_event) char buffer[16384];
  while (true) {
    // The descriptor is non-blocking, so an empty queue returns -1 and ends the loop.
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    for (char* at = buffer; at < buffer + count;) {
      const inotify_event* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len > 0) events.push_back({(event->mask & (IN_CREATE | IN_MOVED_TO)) != 0, event->name});
      // Records vary in length: len counts the name with its padding, so the next one follows
      // directly.
      at += sizeof(inotify_event) + event->len;
    }
  }
  return events;
}

FolderWatch::~FolderWatch() {
  if (fd >= 0) close(fd);
}
