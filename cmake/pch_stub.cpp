// The one source of the targets that build the precompiled headers (cmake/Pelk.cmake).
int main() {
    return 0;
}
