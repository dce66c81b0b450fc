#include <cstdio>

int main() {
  std::puts("quirette");
  return 0;
}
