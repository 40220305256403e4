import { useState } from 'react';
import { getVersion } from '../bridge';
import { useAnswerOnShow } from './useAnswerOnShow';

/** The program's version as the host reports it; without a host the line ends after "Version ". */
export function VersionFooter() {
  const [version, setVersion] = useState('');
  useAnswerOnShow(getVersion, setVersion);
  return (
    <footer className="mt-8 text-end text-sm text-muted-foreground" data-testid="app-version">
      Version {version}
    </footer>
  );
}
