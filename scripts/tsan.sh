#!/usr/bin/env bash
# Builds the data, platform and document tests with ThreadSanitizer and runs those of
# the threaded parts: the row loader's thread, its locks and its posts to the
# user-interface thread, the copies of a database or a file made on a thread of their
# own while another thread writes the source, the grid's delete on a thread of its own
# that Escape stops, and two windows on one datasheet while its rows load. The test
# command runs it last; CTEST_PARALLEL_LEVEL sets how many tests run at once (all
# processors by default).
set -euo pipefail
TABULON_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$TABULON_ROOT/scripts/deps.sh"
tabulon_install_deps

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$TABULON_ROOT/scripts/tsan.supp"
dir="$TABULON_ROOT/build/tsan"
tabulon_configure "$dir" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
cmake --build "$dir" --target tabulon_data_tests tabulon_platform_tests tabulon_document_tests
tests='^(RowLoader|RecSet|RowAddress|RowIdList|Messages|Boxes|CaptionLines|Connection|DatabaseCopy|FileCopyTest|FileBesideTest)\.'
tests+='|^Datasheet\.EscapeStopsALongDeleteAndTakesItBack$|^(JournalModes/)?NewWindow(OnATable)?\.|^SharedRows\.'
ctest --test-dir "$dir" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" -R "$tests"
