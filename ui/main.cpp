#include <cstdio>

int main() {
    std::puts("ЗЕМРАС: the window program is not built yet.");
    return 0;
}
