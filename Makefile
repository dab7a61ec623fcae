# The two commands of the README. Each one does all the set-up it needs.
.PHONY: run test deps build web bench package clean

JOBS ?= $(shell nproc)

deps:
	bash scripts/install-deps

build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

run: build
	./build/dev/ui/zemras

# The web page, one self-contained file: build/web/zemras.html.
web: deps
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

test: deps
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	ctest --preset fuzz
	cmake --preset portable
	cmake --build --preset portable -j $(JOBS)
	ctest --preset portable -j $(JOBS)
	cmake --preset aarch64
	cmake --build --preset aarch64 -j $(JOBS)
	ctest --preset aarch64 -j $(JOBS)
	cmake --preset armhf
	cmake --build --preset armhf -j $(JOBS)
	ctest --preset armhf -j $(JOBS)
	cmake --preset i686
	cmake --build --preset i686 -j $(JOBS)
	ctest --preset i686 -j $(JOBS)
	cmake --preset wasm
	cmake --build --preset wasm -j $(JOBS)
	ctest --preset wasm -j $(JOBS)
	cmake --preset web
	cmake --build --preset web -j $(JOBS)
	/usr/bin/python3 -m unittest discover -s tests/web -v
	@# The source package built, installed and run in clean Debian chroots,
	@# amd64 and arm64; it needs root, and exit status 77 means skipped.
	JOBS=$(JOBS) bash tests/package/source_package_test.sh || [ $$? -eq 77 ]

bench: build web
	bash bench/run

# The Debian package, from a clean copy of the tree, into build/package/.
package: deps
	JOBS=$(JOBS) bash scripts/build-package build/package

clean:
	rm -rf build
