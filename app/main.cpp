// The program's entry point: everything happens in the one window.
#include "startup.h"

int main(int argc, char** argv) {
  return bmi::app::Run(argc, argv);
}
