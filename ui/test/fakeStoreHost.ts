import { installFakeHost, type FakeCommand, type FakeHost } from './fakeHost';

/** Store files by name, each a record of keys and values. */
export type StoreFiles = Record<string, Record<string, unknown>>;

export interface FakeStoreHost {
  host: FakeHost;
  /** What each store file holds now, by file name. */
  files: StoreFiles;
  /** The store commands as installed, to put one back after a test replaced it. */
  commands: Record<string, FakeCommand>;
}

/**
 * A fake host that answers the store commands from memory, one store per file name, the way
 * the host's store service answers them from its cache. Tests replace a command with
 * `host.handle` to make it fail or hold its answer back.
 */
export function installFakeStoreHost(initial: StoreFiles = {}): FakeStoreHost {
  const files: StoreFiles = structuredClone(initial);
  const fileNames: string[] = [];
  const fileOf = (rid: unknown) => {
    const name = fileNames[Number(rid) - 1];
    if (name === undefined) throw new Error(`No open store with resource id ${String(rid)}`);
    return (files[name] ??= {});
  };

  const commands: Record<string, FakeCommand> = {
    'plugin:store|load': ({ path }) => {
      const name = String(path);
      if (!fileNames.includes(name)) fileNames.push(name);
      return fileNames.indexOf(name) + 1;
    },
    'plugin:store|get': ({ rid, key }) => {
      const file = fileOf(rid);
      const name = String(key);
      return name in file ? [file[name], true] : [null, false];
    },
    'plugin:store|set': ({ rid, key, value }) => {
      fileOf(rid)[String(key)] = value;
    },
    'plugin:store|delete': ({ rid, key }) => {
      const file = fileOf(rid);
      const existed = String(key) in file;
      delete file[String(key)];
      return existed;
    },
  };
  return { host: installFakeHost(commands), files, commands };
}
