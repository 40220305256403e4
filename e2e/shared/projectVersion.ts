// The version the project builds, read where it is set: the project() line of CMakeLists.txt.
// Every build the tests run has it, so raising it for a release changes no test.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const cmakeLists = readFileSync(fileURLToPath(new URL('../../CMakeLists.txt', import.meta.url)), 'utf8');
const set = /^project\(stillwander VERSION (\d+\.\d+\.\d+)[ )]/m.exec(cmakeLists);
if (!set) throw new Error('CMakeLists.txt has no "project(stillwander VERSION <major>.<minor>.<patch>" line');

/** The app's version, and that of the updater's "current" and "insecure" test builds. */
export const projectVersion = set[1];

const [major, minor] = projectVersion.split('.').map(Number);
/**
 * The version of the updater's "next" test build: the release after this one, its minor version
 * raised, as CMakeLists.txt makes it.
 */
export const nextVersion = `${major}.${minor + 1}.0`;
