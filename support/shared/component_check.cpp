/*
 * Writes the start-up text to standard output; a missing component ends the program.
 */
#include "support/shared/component_check.h"

#include <iostream>

#include "platform/program_exit.h"
#include "support/files/file_helpers.h"

void ComponentCheck(const std::string& fileName) {
  std::cout << " - " << fileName << "...";
  if (FileExists(fileName)) {
    std::cout << "OK!\n" << std::flush;
    return;
  }
  // Flushed first, so the unfinished line is out before the program ends.
  std::cout << "?\n" << std::flush;
  EndProgram(0, {" --- Chyba subor " + fileName + ", dalej cesta nemozna"});
}

void WriteBanner(const std::string& versionTitle) {
  std::cout << "\n" << versionTitle << "\n\n" << "kontrolujem sucasti...\n" << std::flush;
}
