# The front door of the suite: `make test` and `make run` do all the set-up they need.
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
WINDOWS_DIR ?= build-windows
SANITIZER_DIR ?= build-sanitizers
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
BENCH_REPETITIONS ?= 7
# The continuous run measured from outside: seconds at rest, and rounds of flat-file edits.
BENCH_REST_SECONDS ?= 20
BENCH_EDITS ?= 120
# The roster's read and write as whole processes beside their floor: seconds for all of it.
BENCH_ROSTER_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build test test-windows test-sanitizers fuzz package run run-rostermanager bench clean

all: build

deps:
	@scripts/install-deps.sh

# Warnings are errors here: what `make test` (and so CI) builds is warning-free.
configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWALLBOARD_WARNINGS_AS_ERRORS=ON >/dev/null

# Progress lines and errors only: no "Entering directory" lines of the nested makes.
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) -- --no-print-directory

test: build
	@QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The libraries without Qt and their tests, cross-built for Windows and run under Wine.
test-windows:
	@JOBS=$(JOBS) scripts/test-windows.sh $(WINDOWS_DIR)

# The whole suite built with the address and undefined-behaviour checks, every test run under
# them. Built with clang, as the fuzz targets are (with the checks, gcc warns of uninitialised
# values inside the standard library); its warnings are `make test`'s to keep out, not this
# build's. Leaks inside libraries of others are suppressed by name in one file.
test-sanitizers: deps
	@CC=clang CXX=clang++ cmake -S . -B $(SANITIZER_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWALLBOARD_WARNINGS_AS_ERRORS=OFF -DWALLBOARD_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZER_DIR) -j $(JOBS) -- --no-print-directory
	@QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:strict_string_checks=1:detect_stack_use_after_return=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/third-party-leaks.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZER_DIR) --output-on-failure -j $(JOBS)

# The fuzz targets of fuzz/, built with clang's fuzzer and the address and undefined-behaviour
# checks, each run for FUZZ_SECONDS from its seed corpus.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWALLBOARD_WARNINGS_AS_ERRORS=ON \
	  -DWALLBOARD_CORE_ONLY=ON -DWALLBOARD_BUILD_TESTS=OFF -DWALLBOARD_BUILD_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) -- --no-print-directory
	@scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The Debian package of the suite, in the build folder, then checked as a packager would: its
# control fields, its files against the install tree's, and lintian (skipped, with a word,
# without Debian's package tools).
package: build
	@cd $(BUILD_DIR) && cpack
	@dist/tests/check-package.sh $(BUILD_DIR) || [ $$? -eq 77 ]

# The programs build only themselves, their libraries and the sample data tool: no test program.
run: configure
	@scripts/build-targets.sh $(BUILD_DIR) $(JOBS) Boardfeed boardfeed-sample-data
	@scripts/run-program.sh $(BUILD_DIR) Boardfeed

run-rostermanager: configure
	@scripts/build-targets.sh $(BUILD_DIR) $(JOBS) RosterManager
	@scripts/run-program.sh $(BUILD_DIR) RosterManager

bench: deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DWALLBOARD_BUILD_TESTS=OFF -DWALLBOARD_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS) -- --no-print-directory
	@BENCH_REST_SECONDS=$(BENCH_REST_SECONDS) BENCH_EDITS=$(BENCH_EDITS) BENCH_ROSTER_SECONDS=$(BENCH_ROSTER_SECONDS) python3 bench/report.py $(BENCH_DIR) $(BENCH_REPETITIONS)

clean:
	@rm -rf $(BUILD_DIR) $(BENCH_DIR) $(WINDOWS_DIR) $(SANITIZER_DIR) $(FUZZ_DIR)
